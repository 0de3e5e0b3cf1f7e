/*
 * Drives the controls of the mode pages through the open dialog and compares them with the
 * settings record, the checked lists and the saved files. Data goes from the settings file through
 * loadSettings and loadIntoPages into the controls. It comes back in two ways: some controls store
 * a change at once, others wait for collectSettings or for closing the dialog. The tests therefore
 * differ in whether they call collectSettings before reading Options(), and that call is part of
 * what they check.
 */
#include "config/pages/logo_advanced_page.h"
#include "config/pages/logo_page.h"
#include "config/pages/mob_page.h"
#include "config/widgets/numeric_field.h"
#include "config/preview_control.h"
#include "config/pages/random_page.h"
#include "config/pages/rotating_cube_page.h"
#include "config/pages/scene_options_page.h"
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

using namespace lumbra;

namespace
{
// Pairs the text of each row with its check mark, in list order. A partially checked row would
// count as unchecked.
std::vector<std::pair<QString, bool>> RandomRows(QListWidget* list)
{
    std::vector<std::pair<QString, bool>> rows;
    for (int i = 0; i < list->count(); ++i)
        rows.emplace_back(list->item(i)->text(), list->item(i)->checkState() == Qt::Checked);
    return rows;
}

using ModePagesTest = ConfigTest;

TEST_F(ModePagesTest, DefaultOnTheRandomPageChecksEveryModeButFallingBlocks)
{
    OpenDialog("[Main]\nScrRandomDuration=30\n");
    // All rows are cleared first, so that the four check marks expected below can only come from
    // the button.
    for (int i = 0; i < Dialog->page<RandomScreensPage>().randomModesList->count(); ++i)
        Dialog->page<RandomScreensPage>().randomModesList->item(i)->setCheckState(Qt::Unchecked);
    Dialog->page<RandomScreensPage>().onDefaultsClicked();
    const std::vector<std::pair<QString, bool>> expected{{"Rotating Cube", true},
                                                          {"Minecraft Logo", true},
                                                          {"Falling Blocks", false},
                                                          {"Blockfield", true},
                                                          {"Mob Profile", true}};
    EXPECT_EQ(RandomRows(Dialog->page<RandomScreensPage>().randomModesList), expected);
    EXPECT_EQ(Dialog->page<RandomScreensPage>().modeDurationField->text(), "0");
    // Read without collectSettings: the button itself replaces the 30 from the file, both in the
    // field and in the settings.
    EXPECT_EQ(Options().scrRandomDuration, 0);
    // Stops here if the count is wrong, because the next lines ask for entry 2.
    ASSERT_EQ(Lists().randomScreens->count(), 5);
    EXPECT_EQ(Lists().randomScreens->item(2).fileName, "Falling Blocks");
    EXPECT_FALSE(Lists().randomScreens->isChecked(2));
}

TEST_F(ModePagesTest, TheStoredRandomListSetsTheRowsAndLosesModesNotShown)
{
    CheckedList stored;
    // The lower-case name has to match the row "Mob Profile" and carry over its cleared mark.
    // "Removed Mode" matches no row and is dropped, and the three modes missing from the file come
    // up checked.
    stored.add("mob profile", false);
    stored.add("Removed Mode", true);
    stored.add("Falling Blocks", true);
    // Written before the dialog opens, because the list is read on opening.
    ASSERT_TRUE(stored.saveToFile(DataFile("randomscreens.dat")));
    OpenDialog("[Main]\n");
    const std::vector<std::pair<QString, bool>> expected{{"Rotating Cube", true},
                                                          {"Minecraft Logo", true},
                                                          {"Falling Blocks", true},
                                                          {"Blockfield", true},
                                                          {"Mob Profile", false}};
    EXPECT_EQ(RandomRows(Dialog->page<RandomScreensPage>().randomModesList), expected);
    EXPECT_EQ(Lists().randomScreens->indexOf("Removed Mode"), -1);
    // Closing writes the list back, so the file now holds the five shown modes under the names of
    // the rows.
    Dialog->close();
    CheckedList saved;
    ASSERT_TRUE(saved.loadFromFile(DataFile("randomscreens.dat")));
    EXPECT_EQ(saved.count(), 5);
    EXPECT_FALSE(saved.isChecked(saved.indexOf("Mob Profile")));
}

TEST_F(ModePagesTest, OnlyTheRandomBlockRowEnablesItsDuration)
{
    OpenDialog("[Main]\nMode1BlockType=0\nMode2BlockType=4\n");
    EXPECT_TRUE(Dialog->page<RotatingCubePage>().changeIntervalField->isEnabled());
    EXPECT_FALSE(Dialog->page<LogoPage>().changeIntervalField->isEnabled());
    // The cube starts on row 0 and the logo on row 4. The sequence switches the cube's field off,
    // on and off again, and it includes the last row, 255.
    for (int row : {3, 0, 255}) {
        Dialog->page<RotatingCubePage>().blockTypeCombo->setCurrentIndex(row);
        Dialog->page<LogoPage>().blockTypeCombo->setCurrentIndex(row);
        EXPECT_EQ(Dialog->page<RotatingCubePage>().changeIntervalField->isEnabled(), row == 0) << row;
        EXPECT_EQ(Dialog->page<LogoPage>().changeIntervalField->isEnabled(), row == 0) << row;
    }
}

TEST_F(ModePagesTest, TheBlockTypeListsHoldRandomThenEveryTypeByNumber)
{
    OpenDialog("[Main]\nMode1BlockType=7\nMode2BlockType=-1\n");
    for (QComboBox* list : {Dialog->page<RotatingCubePage>().blockTypeCombo, Dialog->page<LogoPage>().blockTypeCombo}) {
        // "Random" in row 0 and the types 1 to 255, so that the row equals the block type number.
        ASSERT_EQ(list->count(), 256);
        EXPECT_EQ(list->itemText(0), "Random");
        EXPECT_EQ(list->itemText(1),
                  "(1) " + QString::fromStdString(Registries->context().blockTypes[1].name));
        EXPECT_EQ(list->itemText(255),
                  "(255) " + QString::fromStdString(Registries->context().blockTypes[255].name));
    }
    EXPECT_EQ(Dialog->page<RotatingCubePage>().blockTypeCombo->currentIndex(), 7);
    // The stored -1 is not a row of the list. The logo page shows row 2 for it.
    EXPECT_EQ(Dialog->page<LogoPage>().blockTypeCombo->currentIndex(), 2);
    // The icons come after the dialog appears and keep the selection.
    Dialog->buildBlockIcons();
    ASSERT_EQ(Dialog->blockIcons.size(), 257u);
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().blockTypeCombo->itemIcon(0).isNull());
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().blockTypeCombo->itemIcon(255).isNull());
    // Calling it again must not append: the count stays at 257 and the chosen row is not moved.
    Dialog->buildBlockIcons();
    EXPECT_EQ(Dialog->blockIcons.size(), 257u);
    EXPECT_EQ(Dialog->page<RotatingCubePage>().blockTypeCombo->currentIndex(), 7);
}

TEST_F(ModePagesTest, ABlockTypeChangeReachesAShowingPreviewOnly)
{
    // The preview keeps a pointer to the dialog's own settings record, so it sees the block type
    // as it is at the moment of a pick.
    FakePreview preview(&Options());
    OpenDialog("[Main]\nMode1BlockType=3\n", &preview);
    // Opening the dialog may already cause picks, so later counts are compared with this one.
    const int picksAtOpening = preview.Picks;
    Dialog->page<RotatingCubePage>().blockTypeCombo->setCurrentIndex(5);
    EXPECT_EQ(preview.Picks, picksAtOpening);
    // With the preview hidden the new row stays in the combo box, and the setting keeps the 3 from
    // the file.
    EXPECT_EQ(Options().mode1BlockType, 3);

    preview.Shown = true;
    Dialog->page<RotatingCubePage>().blockTypeCombo->setCurrentIndex(9);
    EXPECT_EQ(preview.Picks, picksAtOpening + 1);
    // The 9 shows the order of the steps: the setting is written before pickBlocks is called. The
    // other way round the preview would have recorded the old 3.
    EXPECT_EQ(preview.PickedWith, 9);
}

TEST_F(ModePagesTest, StarredFieldsStoreValidValuesAtOnceAndARedFieldChangesNothing)
{
    OpenDialog("[Main]\n");
    // Stored is a function because the setting has to be read after the text is typed, and twice.
    // The arrays are indexed by mode number minus one: 0 is the cube, 1 the logo and 5 the mob
    // page.
    struct TestCase {
        NumericField* Field;
        QString Typed;
        bool Red;
        std::function<double()> Stored;
        double Expected;
    };
    // In order, on one dialog: a red field keeps the setting at its last valid value.
    const std::vector<TestCase> cases{
        {Dialog->page<RotatingCubePage>().angleField, "300", false, [this] { return Options().angles[0]; },
         300},
        {Dialog->page<RotatingCubePage>().angleField, "400", true, [this] { return Options().angles[0]; },
         300},
        {Dialog->page<LogoPage>().angleField, "359", false, [this] { return Options().angles[1]; }, 359},
        {Dialog->page<RotatingCubePage>().scaleField, "2.5", false, [this] { return Options().scale[0]; }, 2.5},
        {Dialog->page<RotatingCubePage>().scaleField, "", true, [this] { return Options().scale[0]; }, 2.5},
        {Dialog->page<RotatingCubePage>().scaleField, "2.x", true, [this] { return Options().scale[0]; }, 2.5},
        {Dialog->page<LogoPage>().scaleField, "400", true, [this] { return Options().scale[1]; }, 1.0},
        {Dialog->page<RotatingCubePage>().changeIntervalField, "90", false,
         [this] { return Options().randomDuration[0]; }, 90},
        {Dialog->page<RotatingCubePage>().changeIntervalField, "", true,
         [this] { return Options().randomDuration[0]; }, 90},
        {Dialog->page<LogoPage>().changeIntervalField, "70000", true,
         [this] { return Options().randomDuration[1]; }, 60},
        {Dialog->page<LogoPage>().subtitleDurationField, "12", false, [this] { return Options().stDuration; }, 12},
        {Dialog->page<LogoPage>().subtitleDurationField, "twelve", true, [this] { return Options().stDuration; }, 12},
        {Dialog->page<RandomScreensPage>().modeDurationField, "15", false,
         [this] { return Options().scrRandomDuration; }, 15},
        {Dialog->page<MobProfilePage>().creatureDurationField, "8", false,
         [this] { return Options().randomDuration[5]; }, 8},
        {Dialog->page<SceneOptionsPage>(0).numericField("WakeRate[0]"), "0", true,
         [this] { return Options().sceneValues.value(sceneKind(SceneFallingBlocks).options[0]); }, 60},
        {Dialog->page<SceneOptionsPage>(1).numericField("WakeRate[1]"), "200", false,
         [this] { return Options().sceneValues.value(sceneKind(SceneBlockfield).options[0]); }, 200},
        {Dialog->page<LogoAdvancedPage>().fallChanceField, "", true,
         [this] { return Options().fallChance; }, 5},
        {Dialog->page<LogoAdvancedPage>().fallSpeedField, "650", false, [this] { return Options().fallSpeed; },
         650},
    };
    // Fields left red by one case stay red in the later ones. The cube's angle still reads "400"
    // through the following calls of collectSettings.
    for (const TestCase& c : cases) {
        c.Field->setText(c.Typed);
        // What the user sees: a red field keeps the text as typed.
        EXPECT_EQ(c.Field->text(), c.Typed);
        EXPECT_EQ(!c.Field->inRange(), c.Red) << c.Field->objectName().toStdString();
        EXPECT_DOUBLE_EQ(c.Stored(), c.Expected) << c.Field->objectName().toStdString() << " " << c.Typed.toStdString();
        // Collecting goes through the fields again and has to skip the red ones: after "400" the
        // angle is still 300, and after "70000" the logo's interval is still 60.
        Dialog->collectSettings();
        EXPECT_DOUBLE_EQ(c.Stored(), c.Expected) << "collected " << c.Field->objectName().toStdString();
    }
}

TEST_F(ModePagesTest, TheMobListStoresAnEmptyNameForTheDefaultPlayer)
{
    struct TestCase {
        int Row;
        std::string Expected;
    } cases[] = {{0, ""}, {1, "Zombie"}, {2, "Creeper"}, {-1, ""}};
    OpenDialog("[Main]\n");
    // Row -1 comes after "Creeper", so the empty name has to replace a stored one. No selection is
    // saved like row 0.
    for (const TestCase& c : cases) {
        Dialog->page<MobProfilePage>().creatureCombo->setCurrentIndex(c.Row);
        Dialog->collectSettings();
        EXPECT_EQ(Options().mobName, c.Expected) << c.Row;
    }
}

TEST_F(ModePagesTest, TheStoredMobNameSelectsItsRowIgnoringCase)
{
    struct TestCase {
        const char* Stored;
        int Row;
    } cases[] = {{"zombie", 1}, {"CREEPER", 2}, {"", 0}, {"Pig", 0}};
    // Case does not matter, and both an empty name and one that is not in the list select row 0.
    for (const TestCase& c : cases) {
        OpenDialog(std::string("[Modes]\nMobName=") + c.Stored + "\n");
        EXPECT_EQ(Dialog->page<MobProfilePage>().creatureCombo->currentIndex(), c.Row) << c.Stored;
        // Closes this dialog before the next is opened. Assigning the new one directly would build
        // it while the old one still exists.
        Dialog.reset();
    }
}

// Tells an unknown name from the default player: "Pig" and the empty name give -1 here, while the
// page itself falls back to row 0 for them.
TEST_F(ModePagesTest, FindMobTypeIgnoresCaseAndGivesMinusOneForUnknownNames)
{
    OpenDialog("[Main]\n");
    struct TestCase {
        const char* Name;
        int Row;
    } cases[] = {{"zombie", 1}, {"CREEPER", 2}, {"Steve", 0}, {"Pig", -1}, {"", -1}};
    for (const TestCase& c : cases)
        EXPECT_EQ(Dialog->page<MobProfilePage>().findCreatureRow(c.Name), c.Row) << c.Name;
    // With the list emptied even "Steve" is not found, so the search goes by the rows of the combo
    // box and not by a fixed table.
    Dialog->page<MobProfilePage>().creatureCombo->clear();
    EXPECT_EQ(Dialog->page<MobProfilePage>().findCreatureRow("Steve"), -1);
}

TEST_F(ModePagesTest, SetSkinIsEnabledOnlyWithTheCustomSkin)
{
    OpenDialog("[General]\nUseCustomSteveSkin=1\n");
    EXPECT_TRUE(Dialog->page<MobProfilePage>().ownSkinRadio->isChecked());
    EXPECT_TRUE(Dialog->page<MobProfilePage>().playerSkinButton->isEnabled());
    // The page opens with the custom skin, so each of the three clicks changes the choice.
    // Clicking a radio button that is already checked would change nothing.
    for (bool custom : {false, true, false}) {
        (custom ? Dialog->page<MobProfilePage>().ownSkinRadio
                : Dialog->page<MobProfilePage>().defaultSkinRadio)
            ->click();
        EXPECT_EQ(Dialog->page<MobProfilePage>().playerSkinButton->isEnabled(), custom);
        // The choice is in the settings right after the click, without collectSettings.
        EXPECT_EQ(Options().useCustomSteveSkin, custom);
    }
}

TEST_F(ModePagesTest, TheDefaultButtonsOfTheCubeAndTheLogo)
{
    OpenDialog("[Main]\nMode1BlockType=9\nMode2BlockType=9\n");
    // Both block types start at 9, so a button that did nothing would be noticed. The results are
    // read from the settings without collecting.
    Dialog->page<RotatingCubePage>().onDefaultsClicked();
    EXPECT_EQ(Options().mode1BlockType, 2);
    EXPECT_EQ(Options().angles[0], 0);
    EXPECT_EQ(Options().randomDuration[0], 60);
    EXPECT_DOUBLE_EQ(Options().scale[0], 1.0);
    EXPECT_TRUE(Options().mipMaps[0]);
    EXPECT_FALSE(Options().menuBackground[0]);
    // The default block type is row 2, not "Random", so the interval field has to be disabled
    // along with it.
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().changeIntervalField->isEnabled());

    // The first subtitle colour and the check box are moved away from their defaults, so that the
    // button has something to restore.
    Dialog->page<LogoPage>().setSubtitleColour(0, 0x123456);
    Dialog->page<LogoPage>().subtitlesEnabledCheck->setChecked(false);
    Dialog->page<LogoPage>().onDefaultsClicked();
    EXPECT_EQ(Options().mode2BlockType, 1);
    EXPECT_EQ(Options().angles[1], 60);
    EXPECT_EQ(Options().stColours[0], 0x00FFFF);
    EXPECT_EQ(Options().stColours[1], 16191);
    EXPECT_TRUE(Options().stEnabled);
    EXPECT_EQ(Options().stDuration, 10);
    EXPECT_TRUE(Options().menuBackground[1]);
    // The field shows the scale with two decimals.
    EXPECT_EQ(Dialog->page<LogoPage>().scaleField->text(), "1.00");
}

// One round trip for all mode pages: set the controls, close, wipe the settings in memory, load
// the file and compare. A value that is missing on either the saving or the loading side comes
// back as its default.
TEST_F(ModePagesTest, ValuesOfTheModePagesSurviveCloseAndReopen)
{
    OpenDialog("[Main]\n");
    Dialog->page<RotatingCubePage>().blockTypeCombo->setCurrentIndex(12);
    Dialog->page<LogoPage>().blockTypeCombo->setCurrentIndex(0);
    Dialog->page<RotatingCubePage>().angleField->setValue(100);
    Dialog->page<LogoPage>().angleField->setValue(300);
    Dialog->page<LogoPage>().scaleField->setValue(3.25);
    Dialog->page<RotatingCubePage>().mipmapsCheck->setChecked(false);
    Dialog->page<LogoPage>().menuBackgroundCheck->setChecked(false);
    Dialog->page<LogoPage>().subtitlesEnabledCheck->setChecked(false);
    // The second colour is changed, at index 1, and the page has no text field to read it from, so
    // it is compared in the settings after loading.
    Dialog->page<LogoPage>().setSubtitleColour(1, 0x00ABCDEF);
    Dialog->page<LogoPage>().subtitleDurationField->setValue(33);
    Dialog->page<MobProfilePage>().creatureCombo->setCurrentIndex(2);
    Dialog->page<MobProfilePage>().creatureDurationField->setValue(44);
    Dialog->page<SceneOptionsPage>(0).numericField("WakeRate[0]")->setValue(17);
    Dialog->page<SceneOptionsPage>(1).numericField("WakeRate[1]")->setValue(71);
    Dialog->page<RandomScreensPage>().modeDurationField->setValue(5);
    Dialog->page<RandomScreensPage>().randomModesList->item(0)->setCheckState(Qt::Unchecked);
    Dialog->page<LogoAdvancedPage>().fallChanceField->setValue(9);
    Dialog->page<LogoAdvancedPage>().fallSpreadField->setValue(3);
    Dialog->page<LogoAdvancedPage>().fallSpeedField->setValue(250);
    // Closing is what saves. The dialog is destroyed only afterwards, so that the second one
    // starts from the file.
    Dialog->close();
    Dialog.reset();
    // Without this reset the values could simply have stayed in memory, and the test would pass
    // even if nothing had been written.
    resetSettings(Options());

    // OpenDialog cannot be used here, because it would overwrite the saved file with its own text.
    // Its remaining steps are repeated in the same order: load the settings, create the dialog,
    // fill the pages.
    loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    Dialog = std::make_unique<SettingsDialog>(dialogServices(Registries->context()));
    Dialog->loadIntoPages();
    EXPECT_EQ(Dialog->page<RotatingCubePage>().blockTypeCombo->currentIndex(), 12);
    EXPECT_EQ(Dialog->page<LogoPage>().blockTypeCombo->currentIndex(), 0);
    EXPECT_EQ(Dialog->page<RotatingCubePage>().angleField->text(), "100");
    EXPECT_EQ(Dialog->page<LogoPage>().angleField->text(), "300");
    EXPECT_EQ(Dialog->page<LogoPage>().scaleField->text(), "3.25");
    EXPECT_FALSE(Dialog->page<RotatingCubePage>().mipmapsCheck->isChecked());
    EXPECT_FALSE(Dialog->page<LogoPage>().menuBackgroundCheck->isChecked());
    EXPECT_FALSE(Dialog->page<LogoPage>().subtitlesEnabledCheck->isChecked());
    EXPECT_EQ(Options().stColours[1], 0x00ABCDEF);
    EXPECT_EQ(Dialog->page<LogoPage>().subtitleDurationField->text(), "33");
    EXPECT_EQ(Dialog->page<MobProfilePage>().creatureCombo->currentText(), "Creeper");
    EXPECT_EQ(Dialog->page<MobProfilePage>().creatureDurationField->text(), "44");
    EXPECT_EQ(Dialog->page<SceneOptionsPage>(0).numericField("WakeRate[0]")->text(), "17");
    EXPECT_EQ(Dialog->page<SceneOptionsPage>(1).numericField("WakeRate[1]")->text(), "71");
    EXPECT_EQ(Dialog->page<RandomScreensPage>().modeDurationField->text(), "5");
    EXPECT_EQ(Dialog->page<RandomScreensPage>().randomModesList->item(0)->checkState(),
              Qt::Unchecked);
    EXPECT_EQ(Dialog->page<LogoAdvancedPage>().fallChanceField->text(), "9");
    EXPECT_EQ(Dialog->page<LogoAdvancedPage>().fallSpreadField->text(), "3");
    EXPECT_EQ(Dialog->page<LogoAdvancedPage>().fallSpeedField->text(), "250");
}
} // namespace
