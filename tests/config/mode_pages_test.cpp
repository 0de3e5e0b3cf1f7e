#include "config_test_support.h"
#include "config/numeric_field.h"
#include "config/preview_control.h"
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
    for (int i = 0; i < Dialog->RandomScreensaversCheckList->count(); ++i)
        Dialog->RandomScreensaversCheckList->item(i)->setCheckState(Qt::Unchecked);
    Dialog->Button6Click();
    const std::vector<std::pair<QString, bool>> expected{{"Rotating Cube", true},
                                                          {"Minecraft Logo", true},
                                                          {"Falling Blocks", false},
                                                          {"Blockfield", true},
                                                          {"Mob Profile", true}};
    EXPECT_EQ(RandomRows(Dialog->RandomScreensaversCheckList), expected);
    EXPECT_EQ(Dialog->ScreensaverRandomDuration->text(), "0");
    EXPECT_EQ(SaverSettings.ScrRandomDuration, 0);
    ASSERT_EQ(RandomScreenList->Count(), 5);
    EXPECT_EQ(RandomScreenList->GetItem(2).FileName, "Falling Blocks");
    EXPECT_FALSE(RandomScreenList->GetChecked(2));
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
    EXPECT_EQ(RandomRows(Dialog->RandomScreensaversCheckList), expected);
    EXPECT_EQ(RandomScreenList->IndexOf("Removed Mode"), -1);
    Dialog->close();
    TCheckedFileList saved;
    ASSERT_TRUE(saved.LoadFromFile(DataFile("randomscreens.dat")));
    EXPECT_EQ(saved.Count(), 5);
    EXPECT_FALSE(saved.GetChecked(saved.IndexOf("Mob Profile")));
}

TEST_F(ModePagesTest, OnlyTheRandomBlockRowEnablesItsDuration)
{
    OpenDialog("[Main]\nMode1BlockType=0\nMode2BlockType=4\n");
    EXPECT_TRUE(Dialog->Mode1RandomDuration->isEnabled());
    EXPECT_FALSE(Dialog->Mode2RandomDuration->isEnabled());
    for (int row : {3, 0, 255}) {
        Dialog->Mode1BlockType->setCurrentIndex(row);
        Dialog->Mode2BlockType->setCurrentIndex(row);
        EXPECT_EQ(Dialog->Mode1RandomDuration->isEnabled(), row == 0) << row;
        EXPECT_EQ(Dialog->Mode2RandomDuration->isEnabled(), row == 0) << row;
    }
}

TEST_F(ModePagesTest, TheBlockTypeListsHoldRandomThenEveryTypeByNumber)
{
    OpenDialog("[Main]\nMode1BlockType=7\nMode2BlockType=-1\n");
    for (QComboBox* list : {Dialog->Mode1BlockType, Dialog->Mode2BlockType}) {
        ASSERT_EQ(list->count(), 256);
        EXPECT_EQ(list->itemText(0), "Random");
        EXPECT_EQ(list->itemText(1), "(1) " + QString::fromStdString(BlockTypes[1].Name));
        EXPECT_EQ(list->itemText(255), "(255) " + QString::fromStdString(BlockTypes[255].Name));
    }
    EXPECT_EQ(Dialog->Mode1BlockType->currentIndex(), 7);
    EXPECT_EQ(Dialog->Mode2BlockType->currentIndex(), 2);
    // The icons come after the dialog appears and keep the selection.
    Dialog->BuildBlockIcons();
    ASSERT_EQ(Dialog->ImageList.size(), 257u);
    EXPECT_FALSE(Dialog->Mode1BlockType->itemIcon(0).isNull());
    EXPECT_FALSE(Dialog->Mode1BlockType->itemIcon(255).isNull());
    Dialog->BuildBlockIcons();
    EXPECT_EQ(Dialog->ImageList.size(), 257u);
    EXPECT_EQ(Dialog->Mode1BlockType->currentIndex(), 7);
}

TEST_F(ModePagesTest, ABlockTypeChangeReachesAShowingPreviewOnly)
{
    TFakePreview preview;
    OpenDialog("[Main]\nMode1BlockType=3\n", &preview);
    const int picksAtOpening = preview.Picks;
    Dialog->Mode1BlockType->setCurrentIndex(5);
    EXPECT_EQ(preview.Picks, picksAtOpening);
    EXPECT_EQ(SaverSettings.Mode1BlockType, 3);

    preview.Shown = true;
    Dialog->Mode1BlockType->setCurrentIndex(9);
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
        {Dialog->Mode1AngleEdit, "300", false, [] { return SaverSettings.Angles[0]; }, 300},
        {Dialog->Mode1AngleEdit, "400", true, [] { return SaverSettings.Angles[0]; }, 300},
        {Dialog->Mode2AngleEdit, "359", false, [] { return SaverSettings.Angles[1]; }, 359},
        {Dialog->Mode1Scale, "2.5", false, [] { return SaverSettings.Scale[0]; }, 2.5},
        {Dialog->Mode1Scale, "", true, [] { return SaverSettings.Scale[0]; }, 2.5},
        {Dialog->Mode1Scale, "2.x", true, [] { return SaverSettings.Scale[0]; }, 2.5},
        {Dialog->Mode2Scale, "400", true, [] { return SaverSettings.Scale[1]; }, 1.0},
        {Dialog->Mode1RandomDuration, "90", false, [] { return SaverSettings.RandomDuration[0]; }, 90},
        {Dialog->Mode1RandomDuration, "", true, [] { return SaverSettings.RandomDuration[0]; }, 90},
        {Dialog->Mode2RandomDuration, "70000", true, [] { return SaverSettings.RandomDuration[1]; }, 60},
        {Dialog->STDuration, "12", false, [] { return SaverSettings.STDuration; }, 12},
        {Dialog->STDuration, "twelve", true, [] { return SaverSettings.STDuration; }, 12},
        {Dialog->ScreensaverRandomDuration, "15", false, [] { return SaverSettings.ScrRandomDuration; }, 15},
        {Dialog->MobProfileRandomDuration, "8", false, [] { return SaverSettings.RandomDuration[5]; }, 8},
        {Dialog->WakeRate0, "0", true, [] { return SaverSettings.WakeRate[0]; }, 60},
        {Dialog->WakeRate1, "200", false, [] { return SaverSettings.WakeRate[1]; }, 200},
        {Dialog->RandomFallChance, "", true, [] { return SaverSettings.FallChance; }, 5},
        {Dialog->FallSpeed, "650", false, [] { return SaverSettings.FallSpeed; }, 650},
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
        Dialog->MobTypeCombo->setCurrentIndex(c.Row);
        Dialog->CollectSettings();
        EXPECT_EQ(SaverSettings.MobName, c.Expected) << c.Row;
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
        EXPECT_EQ(Dialog->MobTypeCombo->currentIndex(), c.Row) << c.Stored;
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
        EXPECT_EQ(Dialog->FindMobType(c.Name), c.Row) << c.Name;
    Dialog->MobTypeCombo->clear();
    EXPECT_EQ(Dialog->FindMobType("Steve"), -1);
}

TEST_F(ModePagesTest, SetSkinIsEnabledOnlyWithTheCustomSkin)
{
    OpenDialog("[General]\nUseCustomSteveSkin=1\n");
    EXPECT_TRUE(Dialog->Mob_CustomRadio->isChecked());
    EXPECT_TRUE(Dialog->SteveSkinButton->isEnabled());
    for (bool custom : {false, true, false}) {
        (custom ? Dialog->Mob_CustomRadio : Dialog->Mob_DefaultRadio)->click();
        EXPECT_EQ(Dialog->SteveSkinButton->isEnabled(), custom);
        EXPECT_EQ(SaverSettings.UseCustomSteveSkin, custom);
    }
}

TEST_F(ModePagesTest, TheDefaultButtonsOfTheCubeAndTheLogo)
{
    OpenDialog("[Main]\nMode1BlockType=9\nMode2BlockType=9\n");
    Dialog->RotatingCubeDefaultsClick();
    EXPECT_EQ(SaverSettings.Mode1BlockType, 2);
    EXPECT_EQ(SaverSettings.Angles[0], 0);
    EXPECT_EQ(SaverSettings.RandomDuration[0], 60);
    EXPECT_DOUBLE_EQ(SaverSettings.Scale[0], 1.0);
    EXPECT_TRUE(SaverSettings.MipMaps[0]);
    EXPECT_FALSE(SaverSettings.MenuBackground[0]);
    EXPECT_FALSE(Dialog->Mode1RandomDuration->isEnabled());

    Dialog->SetSubtitleColour(0, 0x123456);
    Dialog->STEnabled->setChecked(false);
    Dialog->MCLogoDefaultsClick();
    EXPECT_EQ(SaverSettings.Mode2BlockType, 1);
    EXPECT_EQ(SaverSettings.Angles[1], 60);
    EXPECT_EQ(SaverSettings.STColours[0], 0x00FFFF);
    EXPECT_EQ(SaverSettings.STColours[1], 16191);
    EXPECT_TRUE(SaverSettings.STEnabled);
    EXPECT_EQ(SaverSettings.STDuration, 10);
    EXPECT_TRUE(SaverSettings.MenuBackground[1]);
    EXPECT_EQ(Dialog->Mode2Scale->text(), "1.00");
}

TEST_F(ModePagesTest, ValuesOfTheModePagesSurviveCloseAndReopen)
{
    OpenDialog("[Main]\n");
    Dialog->Mode1BlockType->setCurrentIndex(12);
    Dialog->Mode2BlockType->setCurrentIndex(0);
    Dialog->Mode1AngleEdit->SetValue(100);
    Dialog->Mode2AngleEdit->SetValue(300);
    Dialog->Mode2Scale->SetValue(3.25);
    Dialog->Mode1MipMaps->setChecked(false);
    Dialog->Mode2MenuBackground->setChecked(false);
    Dialog->STEnabled->setChecked(false);
    Dialog->SetSubtitleColour(1, 0x00ABCDEF);
    Dialog->STDuration->SetValue(33);
    Dialog->MobTypeCombo->setCurrentIndex(2);
    Dialog->MobProfileRandomDuration->SetValue(44);
    Dialog->WakeRate0->SetValue(17);
    Dialog->WakeRate1->SetValue(71);
    Dialog->ScreensaverRandomDuration->SetValue(5);
    Dialog->RandomScreensaversCheckList->item(0)->setCheckState(Qt::Unchecked);
    Dialog->RandomFallChance->SetValue(9);
    Dialog->RandomFallSpread->SetValue(3);
    Dialog->FallSpeed->SetValue(250);
    Dialog->close();
    Dialog.reset();
    ResetSettings();

    LoadSettings();
    Dialog = std::make_unique<TFrmConfig>(Registries->context());
    Dialog->FormCreate();
    EXPECT_EQ(Dialog->Mode1BlockType->currentIndex(), 12);
    EXPECT_EQ(Dialog->Mode2BlockType->currentIndex(), 0);
    EXPECT_EQ(Dialog->Mode1AngleEdit->text(), "100");
    EXPECT_EQ(Dialog->Mode2AngleEdit->text(), "300");
    EXPECT_EQ(Dialog->Mode2Scale->text(), "3.25");
    EXPECT_FALSE(Dialog->Mode1MipMaps->isChecked());
    EXPECT_FALSE(Dialog->Mode2MenuBackground->isChecked());
    EXPECT_FALSE(Dialog->STEnabled->isChecked());
    EXPECT_EQ(SaverSettings.STColours[1], 0x00ABCDEF);
    EXPECT_EQ(Dialog->STDuration->text(), "33");
    EXPECT_EQ(Dialog->MobTypeCombo->currentText(), "Creeper");
    EXPECT_EQ(Dialog->MobProfileRandomDuration->text(), "44");
    EXPECT_EQ(Dialog->WakeRate0->text(), "17");
    EXPECT_EQ(Dialog->WakeRate1->text(), "71");
    EXPECT_EQ(Dialog->ScreensaverRandomDuration->text(), "5");
    EXPECT_EQ(Dialog->RandomScreensaversCheckList->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(Dialog->RandomFallChance->text(), "9");
    EXPECT_EQ(Dialog->RandomFallSpread->text(), "3");
    EXPECT_EQ(Dialog->FallSpeed->text(), "250");
}
} // namespace
