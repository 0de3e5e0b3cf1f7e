#include "config/logo_advanced_page.h"
#include "config/logo_page.h"
#include "config/mob_page.h"
#include "config/numeric_field.h"
#include "config/preview_control.h"
#include "config/random_page.h"
#include "config/rotating_cube_page.h"
#include "config/scene_options_page.h"
#include "config_test_support.h"
#include "engine/engine_state.h"
#include "scene/block_types.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>

#include <functional>

namespace
{
std::vector<std::pair<QString, bool>> RandomRows(QListWidget* list)
{
    std::vector<std::pair<QString, bool>> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.emplace_back(list->item(i)->text(), list->item(i)->checkState() == Qt::Checked);
    return rows;
}

using ModePagesTest = TConfigTest;

TEST_F(ModePagesTest, DefaultOnTheRandomPageChecksEveryModeButFallingBlocks)
{
    OpenDialog("[Main]\nScrRandomDuration=30\n");
    for (int i = 0; i < Dialog->page<RandomScreensPage>().RandomScreensaversCheckList->count(); ++i)
        Dialog->page<RandomScreensPage>().RandomScreensaversCheckList->item(i)->setCheckState(Qt::Unchecked);
    Dialog->page<RandomScreensPage>().Button6Click();
    const std::vector<std::pair<QString, bool>> expected{{"Rotating Cube", true},
                                                          {"Minecraft Logo", true},
                                                          {"Falling Blocks", false},
                                                          {"Blockfield", true},
                                                          {"Mob Profile", true}};
    EXPECT_EQ(RandomRows(Dialog->page<RandomScreensPage>().RandomScreensaversCheckList), expected);
    EXPECT_EQ(Dialog->page<RandomScreensPage>().ScreensaverRandomDuration->text(), "0");
    EXPECT_EQ(Settings().ScrRandomDuration, 0);
    ASSERT_EQ(Lists().randomScreens->Count(), 5);
    EXPECT_EQ(Lists().randomScreens->GetItem(2).FileName, "Falling Blocks");
    EXPECT_FALSE(Lists().randomScreens->GetChecked(2));
}

TEST_F(ModePagesTest, TheStoredRandomListSetsTheRowsAndLosesModesNotShown)
{
    TCheckedFileList stored;
    stored.Add("mob profile", false);
    stored.Add("Removed Mode", true);
    stored.Add("Falling Blocks", true);
    ASSERT_TRUE(stored.SaveToFile(DataFile("randomscreens.dat")));
    OpenDialog("[Main]\n");
    const std::vector<std::pair<QString, bool>> expected{{"Rotating Cube", true},
                                                          {"Minecraft Logo", true},
                                                          {"Falling Blocks", true},
                                                          {"Blockfield", true},
                                                          {"Mob Profile", false}};
    EXPECT_EQ(RandomRows(Dialog->page<RandomScreensPage>().RandomScreensaversCheckList), expected);
    EXPECT_EQ(Lists().randomScreens->IndexOf("Removed Mode"), -1);
    Dialog->close();
    TCheckedFileList saved;
    ASSERT_TRUE(saved.LoadFromFile(DataFile("randomscreens.dat")));
    EXPECT_EQ(saved.Count(), 5);
    EXPECT_FALSE(saved.GetChecked(saved.IndexOf("Mob Profile")));
}

TEST_F(ModePagesTest, OnlyTheRandomBlockRowEnablesItsDuration)
{
    OpenDialog("[Main]\nMode1BlockType=0\nMode2BlockType=4\n");
    EXPECT_TRUE(Dialog->page<RotatingCubePage>().RandomDuration->isEnabled());
    EXPECT_FALSE(Dialog->page<LogoPage>().RandomDuration->isEnabled());
    for (int row : {3, 0, 255}) {
        Dialog->page<RotatingCubePage>().BlockType->setCurrentIndex(row);
        Dialog->page<LogoPage>().BlockType->setCurrentIndex(row);
        EXPECT_EQ(Dialog->page<RotatingCubePage>().RandomDuration->isEnabled(), row == 0) << row;
        EXPECT_EQ(Dialog->page<LogoPage>().RandomDuration->isEnabled(), row == 0) << row;
    }
}

TEST_F(ModePagesTest, TheBlockTypeListsHoldRandomThenEveryTypeByNumber)
{
    OpenDialog("[Main]\nMode1BlockType=7\nMode2BlockType=-1\n");
    for (QComboBox* list : {Dialog->page<RotatingCubePage>().BlockType, Dialog->page<LogoPage>().BlockType}) {
        ASSERT_EQ(list->count(), 256);
        EXPECT_EQ(list->itemText(0), "Random");
        EXPECT_EQ(list->itemText(1),
                  "(1) " + QString::fromStdString(Registries->context().blockTypes[1].Name));
        EXPECT_EQ(list->itemText(255),
                  "(255) " + QString::fromStdString(Registries->context().blockTypes[255].Name));
    }
    EXPECT_EQ(Dialog->page<RotatingCubePage>().BlockType->currentIndex(), 7);
    EXPECT_EQ(Dialog->page<LogoPage>().BlockType->currentIndex(), 2);
    // The icons come after the dialog appears and keep the selection.
    Dialog->BuildBlockIcons();
    ASSERT_EQ(Dialog->ImageList.size(), 257u);
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().BlockType->itemIcon(0).isNull());
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().BlockType->itemIcon(255).isNull());
    Dialog->BuildBlockIcons();
    EXPECT_EQ(Dialog->ImageList.size(), 257u);
    EXPECT_EQ(Dialog->page<RotatingCubePage>().BlockType->currentIndex(), 7);
}

TEST_F(ModePagesTest, ABlockTypeChangeReachesAShowingPreviewOnly)
{
    TFakePreview preview(&Settings());
    OpenDialog("[Main]\nMode1BlockType=3\n", &preview);
    const int picksAtOpening = preview.Picks;
    Dialog->page<RotatingCubePage>().BlockType->setCurrentIndex(5);
    EXPECT_EQ(preview.Picks, picksAtOpening);
    EXPECT_EQ(Settings().Mode1BlockType, 3);

    preview.Shown = true;
    Dialog->page<RotatingCubePage>().BlockType->setCurrentIndex(9);
    EXPECT_EQ(preview.Picks, picksAtOpening + 1);
    EXPECT_EQ(preview.PickedWith, 9);
}

TEST_F(ModePagesTest, StarredFieldsStoreValidValuesAtOnceAndARedFieldChangesNothing)
{
    OpenDialog("[Main]\n");
    struct TCase {
        TNumericField* Field;
        QString Typed;
        bool Red;
        std::function<double()> Stored;
        double Expected;
    };
    // In order, on one dialog: a red field keeps the setting at its last valid value.
    const std::vector<TCase> cases{
        {Dialog->page<RotatingCubePage>().AngleEdit, "300", false, [this] { return Settings().Angles[0]; },
         300},
        {Dialog->page<RotatingCubePage>().AngleEdit, "400", true, [this] { return Settings().Angles[0]; },
         300},
        {Dialog->page<LogoPage>().AngleEdit, "359", false, [this] { return Settings().Angles[1]; }, 359},
        {Dialog->page<RotatingCubePage>().Scale, "2.5", false, [this] { return Settings().Scale[0]; }, 2.5},
        {Dialog->page<RotatingCubePage>().Scale, "", true, [this] { return Settings().Scale[0]; }, 2.5},
        {Dialog->page<RotatingCubePage>().Scale, "2.x", true, [this] { return Settings().Scale[0]; }, 2.5},
        {Dialog->page<LogoPage>().Scale, "400", true, [this] { return Settings().Scale[1]; }, 1.0},
        {Dialog->page<RotatingCubePage>().RandomDuration, "90", false,
         [this] { return Settings().RandomDuration[0]; }, 90},
        {Dialog->page<RotatingCubePage>().RandomDuration, "", true,
         [this] { return Settings().RandomDuration[0]; }, 90},
        {Dialog->page<LogoPage>().RandomDuration, "70000", true,
         [this] { return Settings().RandomDuration[1]; }, 60},
        {Dialog->page<LogoPage>().STDuration, "12", false, [this] { return Settings().STDuration; }, 12},
        {Dialog->page<LogoPage>().STDuration, "twelve", true, [this] { return Settings().STDuration; }, 12},
        {Dialog->page<RandomScreensPage>().ScreensaverRandomDuration, "15", false,
         [this] { return Settings().ScrRandomDuration; }, 15},
        {Dialog->page<MobProfilePage>().MobProfileRandomDuration, "8", false,
         [this] { return Settings().RandomDuration[5]; }, 8},
        {Dialog->page<SceneOptionsPage>(0).numericField("WakeRate[0]"), "0", true,
         [this] { return Settings().SceneValues.value(SceneKind(SceneFallingBlocks).Options[0]); }, 60},
        {Dialog->page<SceneOptionsPage>(1).numericField("WakeRate[1]"), "200", false,
         [this] { return Settings().SceneValues.value(SceneKind(SceneBlockfield).Options[0]); }, 200},
        {Dialog->page<LogoAdvancedPage>().RandomFallChance, "", true,
         [this] { return Settings().FallChance; }, 5},
        {Dialog->page<LogoAdvancedPage>().FallSpeed, "650", false, [this] { return Settings().FallSpeed; },
         650},
    };
    for (const TCase& c : cases) {
        c.Field->setText(c.Typed);
        // What the user sees: a red field keeps the text as typed.
        EXPECT_EQ(c.Field->text(), c.Typed);
        EXPECT_EQ(!c.Field->InRange(), c.Red) << c.Field->objectName().toStdString();
        EXPECT_DOUBLE_EQ(c.Stored(), c.Expected) << c.Field->objectName().toStdString() << " " << c.Typed.toStdString();
        Dialog->CollectSettings();
        EXPECT_DOUBLE_EQ(c.Stored(), c.Expected) << "collected " << c.Field->objectName().toStdString();
    }
}

TEST_F(ModePagesTest, TheMobListStoresAnEmptyNameForTheDefaultPlayer)
{
    struct TCase {
        int Row;
        std::string Expected;
    } cases[] = {{0, ""}, {1, "Zombie"}, {2, "Creeper"}, {-1, ""}};
    OpenDialog("[Main]\n");
    for (const TCase& c : cases) {
        Dialog->page<MobProfilePage>().MobTypeCombo->setCurrentIndex(c.Row);
        Dialog->CollectSettings();
        EXPECT_EQ(Settings().MobName, c.Expected) << c.Row;
    }
}

TEST_F(ModePagesTest, TheStoredMobNameSelectsItsRowIgnoringCase)
{
    struct TCase {
        const char* Stored;
        int Row;
    } cases[] = {{"zombie", 1}, {"CREEPER", 2}, {"", 0}, {"Pig", 0}};
    for (const TCase& c : cases) {
        OpenDialog(std::string("[Modes]\nMobName=") + c.Stored + "\n");
        EXPECT_EQ(Dialog->page<MobProfilePage>().MobTypeCombo->currentIndex(), c.Row) << c.Stored;
        Dialog.reset();
    }
}

TEST_F(ModePagesTest, FindMobTypeIgnoresCaseAndGivesMinusOneForUnknownNames)
{
    OpenDialog("[Main]\n");
    struct TCase {
        const char* Name;
        int Row;
    } cases[] = {{"zombie", 1}, {"CREEPER", 2}, {"Steve", 0}, {"Pig", -1}, {"", -1}};
    for (const TCase& c : cases)
        EXPECT_EQ(Dialog->page<MobProfilePage>().FindMobType(c.Name), c.Row) << c.Name;
    Dialog->page<MobProfilePage>().MobTypeCombo->clear();
    EXPECT_EQ(Dialog->page<MobProfilePage>().FindMobType("Steve"), -1);
}

TEST_F(ModePagesTest, SetSkinIsEnabledOnlyWithTheCustomSkin)
{
    OpenDialog("[General]\nUseCustomSteveSkin=1\n");
    EXPECT_TRUE(Dialog->page<MobProfilePage>().Mob_CustomRadio->isChecked());
    EXPECT_TRUE(Dialog->page<MobProfilePage>().SteveSkinButton->isEnabled());
    for (bool custom : {false, true, false}) {
        (custom ? Dialog->page<MobProfilePage>().Mob_CustomRadio
                : Dialog->page<MobProfilePage>().Mob_DefaultRadio)
            ->click();
        EXPECT_EQ(Dialog->page<MobProfilePage>().SteveSkinButton->isEnabled(), custom);
        EXPECT_EQ(Settings().UseCustomSteveSkin, custom);
    }
}

TEST_F(ModePagesTest, TheDefaultButtonsOfTheCubeAndTheLogo)
{
    OpenDialog("[Main]\nMode1BlockType=9\nMode2BlockType=9\n");
    Dialog->page<RotatingCubePage>().RotatingCubeDefaultsClick();
    EXPECT_EQ(Settings().Mode1BlockType, 2);
    EXPECT_EQ(Settings().Angles[0], 0);
    EXPECT_EQ(Settings().RandomDuration[0], 60);
    EXPECT_DOUBLE_EQ(Settings().Scale[0], 1.0);
    EXPECT_TRUE(Settings().MipMaps[0]);
    EXPECT_FALSE(Settings().MenuBackground[0]);
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().RandomDuration->isEnabled());

    Dialog->page<LogoPage>().SetSubtitleColour(0, 0x123456);
    Dialog->page<LogoPage>().STEnabled->setChecked(false);
    Dialog->page<LogoPage>().MCLogoDefaultsClick();
    EXPECT_EQ(Settings().Mode2BlockType, 1);
    EXPECT_EQ(Settings().Angles[1], 60);
    EXPECT_EQ(Settings().STColours[0], 0x00FFFF);
    EXPECT_EQ(Settings().STColours[1], 16191);
    EXPECT_TRUE(Settings().STEnabled);
    EXPECT_EQ(Settings().STDuration, 10);
    EXPECT_TRUE(Settings().MenuBackground[1]);
    EXPECT_EQ(Dialog->page<LogoPage>().Scale->text(), "1.00");
}

TEST_F(ModePagesTest, ValuesOfTheModePagesSurviveCloseAndReopen)
{
    OpenDialog("[Main]\n");
    Dialog->page<RotatingCubePage>().BlockType->setCurrentIndex(12);
    Dialog->page<LogoPage>().BlockType->setCurrentIndex(0);
    Dialog->page<RotatingCubePage>().AngleEdit->SetValue(100);
    Dialog->page<LogoPage>().AngleEdit->SetValue(300);
    Dialog->page<LogoPage>().Scale->SetValue(3.25);
    Dialog->page<RotatingCubePage>().MipMaps->setChecked(false);
    Dialog->page<LogoPage>().MenuBackground->setChecked(false);
    Dialog->page<LogoPage>().STEnabled->setChecked(false);
    Dialog->page<LogoPage>().SetSubtitleColour(1, 0x00ABCDEF);
    Dialog->page<LogoPage>().STDuration->SetValue(33);
    Dialog->page<MobProfilePage>().MobTypeCombo->setCurrentIndex(2);
    Dialog->page<MobProfilePage>().MobProfileRandomDuration->SetValue(44);
    Dialog->page<SceneOptionsPage>(0).numericField("WakeRate[0]")->SetValue(17);
    Dialog->page<SceneOptionsPage>(1).numericField("WakeRate[1]")->SetValue(71);
    Dialog->page<RandomScreensPage>().ScreensaverRandomDuration->SetValue(5);
    Dialog->page<RandomScreensPage>().RandomScreensaversCheckList->item(0)->setCheckState(Qt::Unchecked);
    Dialog->page<LogoAdvancedPage>().RandomFallChance->SetValue(9);
    Dialog->page<LogoAdvancedPage>().RandomFallSpread->SetValue(3);
    Dialog->page<LogoAdvancedPage>().FallSpeed->SetValue(250);
    Dialog->close();
    Dialog.reset();
    ResetSettings(Settings());

    LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    Dialog = std::make_unique<TFrmConfig>(dialogServices(Registries->context()));
    Dialog->FormCreate();
    EXPECT_EQ(Dialog->page<RotatingCubePage>().BlockType->currentIndex(), 12);
    EXPECT_EQ(Dialog->page<LogoPage>().BlockType->currentIndex(), 0);
    EXPECT_EQ(Dialog->page<RotatingCubePage>().AngleEdit->text(), "100");
    EXPECT_EQ(Dialog->page<LogoPage>().AngleEdit->text(), "300");
    EXPECT_EQ(Dialog->page<LogoPage>().Scale->text(), "3.25");
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().MipMaps->isChecked());
    EXPECT_FALSE(Dialog->page<LogoPage>().MenuBackground->isChecked());
    EXPECT_FALSE(Dialog->page<LogoPage>().STEnabled->isChecked());
    EXPECT_EQ(Settings().STColours[1], 0x00ABCDEF);
    EXPECT_EQ(Dialog->page<LogoPage>().STDuration->text(), "33");
    EXPECT_EQ(Dialog->page<MobProfilePage>().MobTypeCombo->currentText(), "Creeper");
    EXPECT_EQ(Dialog->page<MobProfilePage>().MobProfileRandomDuration->text(), "44");
    EXPECT_EQ(Dialog->page<SceneOptionsPage>(0).numericField("WakeRate[0]")->text(), "17");
    EXPECT_EQ(Dialog->page<SceneOptionsPage>(1).numericField("WakeRate[1]")->text(), "71");
    EXPECT_EQ(Dialog->page<RandomScreensPage>().ScreensaverRandomDuration->text(), "5");
    EXPECT_EQ(Dialog->page<RandomScreensPage>().RandomScreensaversCheckList->item(0)->checkState(),
              Qt::Unchecked);
    EXPECT_EQ(Dialog->page<LogoAdvancedPage>().RandomFallChance->text(), "9");
    EXPECT_EQ(Dialog->page<LogoAdvancedPage>().RandomFallSpread->text(), "3");
    EXPECT_EQ(Dialog->page<LogoAdvancedPage>().FallSpeed->text(), "250");
}
} // namespace
