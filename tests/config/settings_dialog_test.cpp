/*
 * Drives the settings dialog through opening, editing and closing, and checks the settings in
 * memory and the files it leaves behind. Stored settings fill the pages at opening;
 * collectSettings() reads the controls back into the settings, and close() also writes the files.
 * A close that cannot write a file keeps the dialog and its lists, while endSession() closes
 * regardless. The dialog, settings, lists and log belong to the fixture, so tests that run several
 * cases drop the dialog before opening the next.
 */
#include "config/pages/audio_page.h"
#include "config/pages/general_settings_page.h"
#include "config/pages/rotating_cube_page.h"
#include "config_test_support.h"

#include "engine/engine_state.h"
#include "platform/app_paths.h"
#include "settings/checked_file_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "config/folder_browser.h"
#include "config/widgets/numeric_field.h"

#include <filesystem>
#include <functional>
#include <vector>

using namespace lumbra;

namespace
{

using SettingsDialogTest = ConfigTest;

// The colour the game folder field shows, read from its picture.
QColor FieldColour(QLineEdit* field)
{
    // grab() renders the field even when the dialog was never shown. The point lies 4 pixels in
    // from the right edge at half height, at the far end from where the text starts.
    return field->grab().toImage().pixelColor(field->width() - 4, field->height() / 2);
}

TEST_F(SettingsDialogTest, OpeningShowsTheStoredValuesAndTheFrame)
{
    // 1193046 is 0x123456, so the three colour bytes differ and a swapped pair would show. The
    // folder is one the test does not create, and its path must still appear unchanged.
    OpenDialog("[Main]\nMode=5\nIgnoreMouseMovement=1\nBgColour=1193046\nMinecraftDir=" + Home.Path() +
               "none\n[General]\nOptimisedTextures=0\nSafeMipmaps=1\n");
    EXPECT_EQ(Dialog->modeCombo->currentText(), "Blockfield");
    // The six rows stand for modes 0 to 6 without 3, so from mode 4 on the row is one less than
    // the mode: mode 5 sits in row 4.
    EXPECT_EQ(Dialog->modeCombo->count(), 6);
    EXPECT_TRUE(Dialog->page<GeneralSettingsPage>().ignoreMouseMovementCheck->isChecked());
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().backgroundColour(), 1193046);
    EXPECT_FALSE(Dialog->page<GeneralSettingsPage>().optimisedTexturesCheck->isChecked());
    EXPECT_TRUE(Dialog->page<GeneralSettingsPage>().safeMipmapsCheck->isChecked());
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().gameFolderEdit->text().toStdString(), Home.Path() + "none");
    EXPECT_EQ(Dialog->versionLabel->text(), "Version 1.14");
    EXPECT_EQ(Dialog->size(), QSize(610, 599));
    EXPECT_EQ(Dialog->closeButton->geometry().center().x(), 610 / 2);
    EXPECT_EQ(Dialog->pageTabs->currentIndex(), 0);
    std::vector<QString> tabs;
    for (int i = 0; i < Dialog->pageTabs->count(); ++i)
        tabs.push_back(Dialog->pageTabs->tabText(i));
    EXPECT_EQ(tabs, (std::vector<QString>{"General Settings", "Screensaver Modes", "Texture Packs",
                                          "Background Image", "Block Editor", "Audio Settings"}));
}

TEST_F(SettingsDialogTest, OpeningCorrectsTheRemovedModeAndUnchosenBlockTypes)
{
    OpenDialog("[Main]\nMode=3\nMode1BlockType=-1\nMode2BlockType=-1\n");
    EXPECT_EQ(Dialog->modeCombo->currentText(), "Random");
    // The block types are corrected in the settings by the opening itself, before anything is
    // collected; -1 becomes 1 for the first and 2 for the second.
    EXPECT_EQ(Options().mode1BlockType, 1);
    EXPECT_EQ(Options().mode2BlockType, 2);
    Dialog->collectSettings();
    // The stored 3 has no row, so the combo box fell back to "Random", and reading that row gives
    // mode 0.
    EXPECT_EQ(Options().mode, 0);
}

TEST_F(SettingsDialogTest, CollectSettingsReadsEachControlIntoItsSetting)
{
    // Without a slash at the end, because the two folder cases check that collecting adds one or
    // turns a backslash into one.
    const std::string dir = Home / "somewhere";
    // Change works a control as the user would, and Holds then looks only at the setting behind
    // it. What names the case when a check fails.
    struct TestCase {
        const char* What;
        std::function<void(SettingsDialog&)> Change;
        std::function<bool()> Holds;
    };
    // The mode cases lie on the far side of the gap at 3, where row and mode differ: row 3 must
    // give mode 4 and row 5 mode 6.
    const std::vector<TestCase> cases{
        {"mode row", [](SettingsDialog& d) { d.modeCombo->setCurrentIndex(3); },
         [this] { return Options().mode == 4; }},
        {"last mode row", [](SettingsDialog& d) { d.modeCombo->setCurrentIndex(5); },
         [this] { return Options().mode == 6; }},
        {"ignore mouse",
         [](SettingsDialog& d) { d.page<GeneralSettingsPage>().ignoreMouseMovementCheck->setChecked(true); },
         [this] { return Options().ignoreMouseMovement; }},
        {"colour", [](SettingsDialog& d) { d.page<GeneralSettingsPage>().setBackgroundColour(0x00336699); },
         [this] { return Options().bgColour == 0x00336699; }},
        {"folder gets its slash",
         [&](SettingsDialog& d) {
             d.page<GeneralSettingsPage>().gameFolderEdit->setText(QString::fromStdString(dir));
         },
         [&] { return Options().minecraftDir == dir + "/"; }},
        {"backslash becomes slash",
         [&](SettingsDialog& d) {
             d.page<GeneralSettingsPage>().gameFolderEdit->setText(QString::fromStdString(dir + "\\"));
         },
         [&] { return Options().minecraftDir == dir + "/"; }},
        {"optimised textures",
         [](SettingsDialog& d) { d.page<GeneralSettingsPage>().optimisedTexturesCheck->setChecked(false); },
         [&] { return !Registries->context().textureSwitches.optimisedTextures; }},
        {"safe mipmaps", [](SettingsDialog& d) { d.page<GeneralSettingsPage>().safeMipmapsCheck->setChecked(false); },
         [&] { return !Registries->context().textureSwitches.safeMipmaps; }},
    };
    for (const TestCase& c : cases) {
        // The starting values differ from what the cases set: both texture switches are on because
        // their cases turn them off, and mode 1 is neither 4 nor 6.
        OpenDialog("[Main]\nMode=1\nBgColour=0\nMinecraftDir=/nowhere/"
                   "\n[General]\nOptimisedTextures=1\nSafeMipmaps=1\n");
        // A copy taken after opening, so that what opening itself corrects does not count as a
        // change made by the case.
        const Settings before = Options();
        c.Change(*Dialog);
        Dialog->collectSettings();
        EXPECT_TRUE(c.Holds()) << c.What;
        // Nothing but the one setting moved.
        Settings after = Options();
        // The four settings the cases work on are put back whichever case ran, so the comparison
        // covers the rest of Settings. The texture switches are kept outside Settings and take no
        // part in it.
        after.mode = before.mode;
        after.ignoreMouseMovement = before.ignoreMouseMovement;
        after.bgColour = before.bgColour;
        after.minecraftDir = before.minecraftDir;
        EXPECT_EQ(after, before) << c.What;
        Dialog.reset();
    }
}

TEST_F(SettingsDialogTest, OpeningAndClosingWritesBackEverySettingAsLoaded)
{
    // Every field away from its default, so a reset or a lost key shows.
    loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    Options().mode = 6;
    Options().ignoreMouseMovement = true;
    Options().bgColour = 0x00102030;
    Options().minecraftDir = Home / "nogame/";
    Options().gameVersion = "1.2.5";
    Options().stretchBg = false;
    Options().enableBackground = false;
    Options().mode1BlockType = 7;
    Options().mode2BlockType = 9;
    Options().angles = {33, 44};
    Options().mipMaps = {false, true, false};
    Options().randomDuration = {11, 12, 13, 14, 15, 16};
    Options().scale = {1.5, 2.25};
    Options().fallChance = 7;
    Options().fallSpread = 77;
    Options().fallSpeed = 777;
    Options().stColours = {0x0000FF00, 0x00FF0000};
    Options().stEnabled = false;
    Options().stDuration = 21;
    Options().subtitles = {"One line", "Another line"};
    Options().menuBackground = {true, false};
    Options().scrRandomDuration = 9;
    Options().desktopBackground = true;
    Options().closeOnFullScreen = false;
    Options().soundEffects = false;
    Options().music = false;
    Options().musicVolume = 42;
    Options().texturePack = "Pack.zip";
    Options().mobName = "Zombie";
    Options().sceneValues.set(sceneKind(SceneFallingBlocks).options[0], 3);
    Options().sceneValues.set(sceneKind(SceneBlockfield).options[0], 4);
    Options().useCustomSteveSkin = true;
    Options().customSteveSkin = "/skins/me.png";
    Registries->context().textureSwitches.optimisedTextures = false;
    Registries->context().textureSwitches.safeMipmaps = false;
    // Saving and loading once without the dialog gives the values as the file holds them.
    // Comparing with these leaves only what the dialog itself changes.
    saveSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    resetSettings(Options());
    loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    const Settings loaded = Options();
    // Guards the comparison below: had the values been lost on this first trip, it would compare
    // defaults with defaults and pass.
    ASSERT_EQ(loaded.mobName, "Zombie");

    // The settings are already in memory, so the dialog is built directly instead of from a config
    // text. The pages must be filled before close(), which reads them back into the settings.
    Dialog = std::make_unique<SettingsDialog>(dialogServices(Registries->context()));
    Dialog->loadIntoPages();
    Dialog->close();
    ASSERT_TRUE(Dialog->hasClosed());

    // Without this reset, a key missing from the file could leave its old value in memory and go
    // unnoticed.
    resetSettings(Options());
    loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    // With no game folder there is no pack to choose, and the stored one stays for when it is back.
    EXPECT_EQ(Options(), loaded);
    EXPECT_FALSE(Registries->context().textureSwitches.optimisedTextures);
    EXPECT_FALSE(Registries->context().textureSwitches.safeMipmaps);
}

TEST_F(SettingsDialogTest, ClosingWritesTheListsTheBlockTypesAndTheBlockMap)
{
    // The list is on disk before the dialog opens. Its entry names a picture this test does not
    // create, and the file must still come back byte for byte after the close.
    CheckedList terrain;
    terrain.add("kept.png", true);
    ASSERT_TRUE(terrain.saveToFile(DataFile("terrainlist.dat")));
    const std::string terrainBytes = ReadTestFile(DataFile("terrainlist.dat"));
    OpenDialog("[Main]\nMode=1\n");
    Dialog->close();
    for (const char* name :
         {"backgroundlist.dat", "terrainlist.dat", "randomscreens.dat", "musiclist.dat",
          "custommusiclist.dat", "blocktypes.dat", "Images/Minecraft_Logo.png", "SSConfig.cfg"})
        EXPECT_TRUE(TestFileExists(DataFile(name))) << name;
    EXPECT_EQ(ReadTestFile(DataFile("terrainlist.dat")), terrainBytes);
    // No block was edited, so the file written must equal the one with the default types.
    EXPECT_EQ(ReadTestFile(DataFile("blocktypes.dat")), ReadTestFile(DataFile("blocktypesDef.dat")));
    // The lists are freed with the dialog's close.
    EXPECT_EQ(Lists().backgrounds, nullptr);
    EXPECT_EQ(Lists().music, nullptr);
    EXPECT_TRUE(Log.errors().empty());
}

TEST_F(SettingsDialogTest, AFileThatCannotBeWrittenIsToldTheDialogStaysOpenAndCloseTriesAgain)
{
    // Unattended, the dialog's message arrives on stderr, where the test can read it, instead of
    // waiting for a click.
    ScopedEnv unattended("LUMBRA_UNATTENDED", "1");
    // A folder in the place of a file: the new file cannot replace it.
    const std::vector<std::string> blocked = {"blocktypes.dat", "musiclist.dat", "Images/Minecraft_Logo.png"};
    // Writing "occupied" below the name makes the name itself a folder, and one that is not empty.
    for (const std::string& name : blocked)
        WriteTestFile(DataFile(name + "/occupied"), "x");
    // A game folder with one song, so that the song list has a row to keep.
    WriteTestFile(Home / "game/bin/.keep", "");
    WriteTestFile(Home / "game/resources/music/calm1.ogg", "OggS");
    OpenDialog("[Main]\nMode=1\nIgnoreMouseMovement=0\nMinecraftDir=" + Home / "game/" + "\n");
    Dialog->show();
    // One change on each of two pages: the first must reach the config file despite the failures,
    // the second must still stand in its field afterwards.
    Dialog->page<GeneralSettingsPage>().ignoreMouseMovementCheck->setChecked(true);
    Dialog->page<RotatingCubePage>().angleField->setText("123");
    testing::internal::CaptureStderr();
    Dialog->close();
    const std::string told = testing::internal::GetCapturedStderr();
    // The others are written all the same.
    EXPECT_EQ(ReadTestFile(DataFile("musiclist.dat/occupied")), "x");
    EXPECT_TRUE(TestFileExists(DataFile("backgroundlist.dat")));
    EXPECT_NE(ReadTestFile(DataFile("SSConfig.cfg")).find("IgnoreMouseMovement=1"), std::string::npos);

    // The user is told which files and why, and nothing of the dialog is gone.
    EXPECT_FALSE(Dialog->hasClosed());
    EXPECT_TRUE(Dialog->isVisible());
    // The number must match exactly, so a failure of some other file is noticed too; the loop then
    // looks for each blocked name in the message.
    ASSERT_EQ(Dialog->saveFailures().size(), blocked.size());
    for (const std::string& name : blocked) {
        EXPECT_NE(told.find(DataFile(name) + ": Is a directory"), std::string::npos) << told;
    }
    // A close that succeeds frees the lists. Here the pages are still open and need them for the
    // next try.
    EXPECT_NE(Lists().music, nullptr);
    EXPECT_EQ(Dialog->page<RotatingCubePage>().angleField->text(), "123");
    EXPECT_GT(Dialog->page<AudioSettingsPage>().gameSongList->count(), 0);

    // Once the way is clear, a second "Close" saves everything and closes.
    for (const std::string& name : blocked)
        std::filesystem::remove_all(DataFile(name));
    // Changed after the failed close, so the second one must read the pages again: repeating the
    // first write would store the song as ticked.
    Dialog->page<AudioSettingsPage>().gameSongList->item(0)->setCheckState(Qt::Unchecked);
    Dialog->close();
    EXPECT_TRUE(Dialog->hasClosed());
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(Dialog->saveFailures().empty());
    // What the user was told and then mended is no error left for the log.
    EXPECT_TRUE(Log.errors().empty()) << Log.errors().front();
    EXPECT_EQ(ReadTestFile(DataFile("blocktypes.dat")), ReadTestFile(DataFile("blocktypesDef.dat")));
    EXPECT_TRUE(TestFileExists(DataFile("Images/Minecraft_Logo.png")));
    CheckedList songs;
    ASSERT_TRUE(songs.loadFromFile(DataFile("musiclist.dat")));
    ASSERT_GT(songs.count(), 0);
    EXPECT_FALSE(songs.isChecked(0));
    resetSettings(Options());
    loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
    // The angle typed before the failed close has come through to the file by the second one.
    EXPECT_EQ(Options().angles[0], 123);
}

TEST_F(SettingsDialogTest, AnEndingSessionClosesTheDialogEvenWhenAFileCannotBeWritten)
{
    // Under the same setting as the test before, a message to the user would land on stderr, so
    // empty output there proves that none was given.
    ScopedEnv unattended("LUMBRA_UNATTENDED", "1");
    WriteTestFile(DataFile("blocktypes.dat/occupied"), "x");
    OpenDialog("[Main]\nMode=1\nIgnoreMouseMovement=0\n");
    Dialog->show();
    Dialog->page<GeneralSettingsPage>().ignoreMouseMovementCheck->setChecked(true);
    testing::internal::CaptureStderr();
    Dialog->endSession();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no message box while the session ends";
    EXPECT_TRUE(Dialog->hasClosed());
    EXPECT_FALSE(Dialog->isVisible());
    // The lists are freed although a file failed, unlike after a failed close().
    EXPECT_EQ(Lists().music, nullptr);
    EXPECT_NE(ReadTestFile(DataFile("SSConfig.cfg")).find("IgnoreMouseMovement=1"), std::string::npos);
    // The failure stays on record after the dialog has closed.
    ASSERT_EQ(Dialog->saveFailures().size(), 1u);
    EXPECT_EQ(Dialog->saveFailures()[0].path, DataFile("blocktypes.dat"));
    // Nobody is told, so the error log keeps it.
    EXPECT_EQ(Log.errors(),
              std::vector<std::string>{"Unable to save: <" + DataFile("blocktypes.dat") + ">"});
}

TEST_F(SettingsDialogTest, TheGameFolderFieldIsGreenForAGameFolderAndRedOtherwise)
{
    // What makes a game folder here is a "bin" folder inside it; the file only serves to create
    // that folder.
    WriteTestFile(Home / "game/bin/.keep", "");
    OpenDialog("[Main]\nMinecraftDir=/nowhere/\n");
    EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().gameFolderEdit), QColor(255, 100, 100));

    Dialog->page<GeneralSettingsPage>().gameFolderEdit->setText(QString::fromStdString(Home / "game"));
    // setText() does not emit the signals of a user's edit, so the test calls the handler itself.
    Dialog->page<GeneralSettingsPage>().onGameFolderEdited();
    EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().gameFolderEdit), QColor(100, 255, 100));
    // The handler stores the path as typed, without the slash at the end that collectSettings()
    // adds.
    EXPECT_EQ(Options().minecraftDir, Home / "game");

    // A folder without "bin" turns the field red and keeps the last good folder.
    Dialog->page<GeneralSettingsPage>().gameFolderEdit->setText(QString::fromStdString(Home.Path()));
    Dialog->page<GeneralSettingsPage>().onGameFolderEdited();
    EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().gameFolderEdit), QColor(255, 100, 100));
    EXPECT_EQ(Options().minecraftDir, Home / "game");
    // Closing stores the text as typed all the same.
    Dialog->collectSettings();
    EXPECT_EQ(Options().minecraftDir, Home.Path());
}

TEST_F(SettingsDialogTest, BrowseThenSelectWritesTheChosenFolderIntoTheFieldAndCancelDoesNot)
{
    WriteTestFile(Home / "chosen game/bin/.keep", "");
    struct TestCase {
        bool Select;
        std::string Field;
    };
    // Cancel must leave this text as it is. Select must give the chosen folder with a slash at its
    // end, although the browser is started without one.
    const std::string typed = Home / "typed/";
    for (const TestCase& c : {TestCase{false, typed}, TestCase{true, Home / "chosen game/"}}) {
        OpenDialog("[Main]\nMinecraftDir=" + typed + "\n");
        // The browser is modal: the user's choice comes from inside its own event loop.
        QTimer::singleShot(0, Dialog.get(), [&] {
            Dialog->page<GeneralSettingsPage>().folderBrowser->startAt(
                QString::fromStdString(Home / "chosen game"));
            (c.Select ? Dialog->page<GeneralSettingsPage>().folderBrowser->selectButton
                      : Dialog->page<GeneralSettingsPage>().folderBrowser->cancelButton)
                ->click();
        });
        Dialog->page<GeneralSettingsPage>().browseButtonClick();
        EXPECT_EQ(Dialog->page<GeneralSettingsPage>().gameFolderEdit->text().toStdString(), c.Field)
            << c.Select;
        // A selected game folder is taken at once, as one typed into the field is.
        EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().gameFolderEdit),
                  c.Select ? QColor(100, 255, 100) : QColor(255, 100, 100));
        // collectSettings() is not called here, so the setting must already have followed the
        // choice.
        EXPECT_EQ(Options().minecraftDir, c.Field) << c.Select;
        Dialog.reset();
    }
}

TEST_F(SettingsDialogTest, DefaultResetsColourMouseAndFolderButNotTheTextureSwitches)
{
    OpenDialog("[Main]\nIgnoreMouseMovement=1\nBgColour=255\nMinecraftDir=/nowhere/\n"
               "[General]\nOptimisedTextures=0\nSafeMipmaps=0\n");
    // One switch is now on and the other off, so resetting both to the same value, whichever it
    // is, would change at least one.
    Dialog->page<GeneralSettingsPage>().optimisedTexturesCheck->setChecked(true);
    Dialog->page<GeneralSettingsPage>().onDefaultsClicked();
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().backgroundColour(), 0);
    EXPECT_FALSE(Dialog->page<GeneralSettingsPage>().ignoreMouseMovementCheck->isChecked());
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().gameFolderEdit->text().toStdString(), defaultGameFolder());
    EXPECT_TRUE(Dialog->page<GeneralSettingsPage>().optimisedTexturesCheck->isChecked());
    EXPECT_FALSE(Dialog->page<GeneralSettingsPage>().safeMipmapsCheck->isChecked());
    // The defaults are collected at once.
    EXPECT_EQ(Options().bgColour, 0);
    EXPECT_FALSE(Options().ignoreMouseMovement);
    EXPECT_EQ(Options().minecraftDir, defaultGameFolder());
    // The switch was loaded as off; collecting the defaults also picks up the box ticked above.
    EXPECT_TRUE(Registries->context().textureSwitches.optimisedTextures);
}

} // namespace
