/*
 * Takes the whole settings dialog through its life: stored settings fill the controls,
 * CollectSettings reads the controls back, and closing writes the settings and lists to files. The
 * tests compare three places that must agree, namely the controls, the settings in memory and the
 * files in the data folder. Closing has two outcomes: when everything is written the lists are
 * freed and the dialog goes away, but after a failed write it stays open with its state intact,
 * unless the session is ending. The game folder field has rules of its own, shown by its colour.
 */
#include "config/audio_page.h"
#include "config/general_settings_page.h"
#include "config/rotating_cube_page.h"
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

#include "config/browse_dialog.h"
#include "config/numeric_field.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace
{

using ConfigDialogTest = TConfigTest;

// The colour the game folder field shows, read from its picture.
QColor FieldColour(QLineEdit* field)
{
    // The point is 4 pixels from the right edge at half height, which is inside the frame and
    // clear of a short text. grab() paints the field even when the dialog has not been shown.
    return field->grab().toImage().pixelColor(field->width() - 4, field->height() / 2);
}

TEST_F(ConfigDialogTest, OpeningShowsTheStoredValuesAndTheFrame)
{
    // The colour 1193046 is 0x123456, whose three bytes all differ, so swapped channels would
    // show.
    OpenDialog("[Main]\nMode=5\nIgnoreMouseMovement=1\nBgColour=1193046\nMinecraftDir=" + Home.Path() +
               "none\n[General]\nOptimisedTextures=0\nSafeMipmaps=1\n");
    // The six rows stand for modes 0 to 6 without 3, so mode 5 is in row 4. Row and mode agree
    // only up to 2.
    EXPECT_EQ(Dialog->ScreenSaverType->currentText(), "Blockfield");
    EXPECT_EQ(Dialog->ScreenSaverType->count(), 6);
    EXPECT_TRUE(Dialog->page<GeneralSettingsPage>().IgnoreMouseMovement->isChecked());
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().PanelColour(), 1193046);
    EXPECT_FALSE(Dialog->page<GeneralSettingsPage>().OptimisedTextures->isChecked());
    EXPECT_TRUE(Dialog->page<GeneralSettingsPage>().SafeMipmaps->isChecked());
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().MinecraftDir->text().toStdString(), Home.Path() + "none");
    EXPECT_EQ(Dialog->VersionLabel->text(), "Version 1.14");
    EXPECT_EQ(Dialog->size(), QSize(610, 599));
    EXPECT_EQ(Dialog->CloseButton->geometry().center().x(), 610 / 2);
    EXPECT_EQ(Dialog->PageControl->currentIndex(), 0);
    // The order of the tabs matters to code that selects one by its index.
    std::vector<QString> tabs;
    for (int i = 0; i < Dialog->PageControl->count(); ++i)
        tabs.push_back(Dialog->PageControl->tabText(i));
    EXPECT_EQ(tabs, (std::vector<QString>{"General Settings", "Screensaver Modes", "Texture Packs",
                                          "Background Image", "Block Editor", "Audio Settings"}));
}

TEST_F(ConfigDialogTest, OpeningCorrectsTheRemovedModeAndUnchosenBlockTypes)
{
    // Mode 3 has no row in the combo any more, and -1 means that no block type was chosen.
    OpenDialog("[Main]\nMode=3\nMode1BlockType=-1\nMode2BlockType=-1\n");
    EXPECT_EQ(Dialog->ScreenSaverType->currentText(), "Random");
    EXPECT_EQ(Settings().Mode1BlockType, 1);
    EXPECT_EQ(Settings().Mode2BlockType, 2);
    // The block types are already corrected after opening. The mode is looked at after collecting,
    // when the row "Random" has been read back as mode 0.
    Dialog->CollectSettings();
    EXPECT_EQ(Settings().Mode, 0);
}

TEST_F(ConfigDialogTest, CollectSettingsReadsEachControlIntoItsSetting)
{
    const std::string dir = Home / "somewhere";
    // Change works on one control and Holds looks at the setting behind it. Change is handed the
    // dialog because every case opens a new one.
    struct TCase {
        const char* What;
        std::function<void(TFrmConfig&)> Change;
        std::function<bool()> Holds;
    };
    // Rows 3 and 5 lie behind the gap left by mode 3, so they must be stored as modes 4 and 6 and
    // not as their row numbers.
    const std::vector<TCase> cases{
        {"mode row", [](TFrmConfig& d) { d.ScreenSaverType->setCurrentIndex(3); },
         [this] { return Settings().Mode == 4; }},
        {"last mode row", [](TFrmConfig& d) { d.ScreenSaverType->setCurrentIndex(5); },
         [this] { return Settings().Mode == 6; }},
        {"ignore mouse",
         [](TFrmConfig& d) { d.page<GeneralSettingsPage>().IgnoreMouseMovement->setChecked(true); },
         [this] { return Settings().IgnoreMouseMovement; }},
        {"colour", [](TFrmConfig& d) { d.page<GeneralSettingsPage>().SetPanelColour(0x00336699); },
         [this] { return Settings().BgColour == 0x00336699; }},
        {"folder gets its slash",
         [&](TFrmConfig& d) {
             // The text has no closing slash, and collecting adds it: "somewhere" is stored as
             // "somewhere/".
             d.page<GeneralSettingsPage>().MinecraftDir->setText(QString::fromStdString(dir));
         },
         [&] { return Settings().MinecraftDir == dir + "/"; }},
        {"backslash becomes slash",
         [&](TFrmConfig& d) {
             // The closing backslash is turned into the slash, with no second one added.
             d.page<GeneralSettingsPage>().MinecraftDir->setText(QString::fromStdString(dir + "\\"));
         },
         [&] { return Settings().MinecraftDir == dir + "/"; }},
        {"optimised textures",
         [](TFrmConfig& d) { d.page<GeneralSettingsPage>().OptimisedTextures->setChecked(false); },
         [&] { return !Registries->context().textureSwitches.optimisedTextures; }},
        {"safe mipmaps", [](TFrmConfig& d) { d.page<GeneralSettingsPage>().SafeMipmaps->setChecked(false); },
         [&] { return !Registries->context().textureSwitches.safeMipmaps; }},
    };
    for (const TCase& c : cases) {
        // The stored values differ from what the cases set, so a control that is not read leaves
        // Holds false.
        OpenDialog("[Main]\nMode=1\nBgColour=0\nMinecraftDir=/nowhere/"
                   "\n[General]\nOptimisedTextures=1\nSafeMipmaps=1\n");
        // A copy taken before the change; Settings() itself is altered by collecting.
        const TOptions before = Settings();
        c.Change(*Dialog);
        Dialog->CollectSettings();
        EXPECT_TRUE(c.Holds()) << c.What;
        // Nothing but the one setting moved.
        TOptions after = Settings();
        // The four settings that the cases work on are put back, so the comparison covers the
        // remaining fields. The two texture switches are kept outside TOptions and do not take
        // part in it.
        after.Mode = before.Mode;
        after.IgnoreMouseMovement = before.IgnoreMouseMovement;
        after.BgColour = before.BgColour;
        after.MinecraftDir = before.MinecraftDir;
        EXPECT_EQ(after, before) << c.What;
        // The dialog is destroyed before the next case opens another on the same settings and
        // lists.
        Dialog.reset();
    }
}

TEST_F(ConfigDialogTest, OpeningAndClosingWritesBackEverySettingAsLoaded)
{
    // Every field away from its default, so a reset or a lost key shows.
    LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    Settings().Mode = 6;
    Settings().IgnoreMouseMovement = true;
    Settings().BgColour = 0x00102030;
    // This folder is not created, so the dialog opens without a game folder, and the stored
    // texture pack has to survive that.
    Settings().MinecraftDir = Home / "nogame/";
    Settings().GameVersion = "1.2.5";
    Settings().StretchBg = false;
    Settings().EnableBackground = false;
    Settings().Mode1BlockType = 7;
    Settings().Mode2BlockType = 9;
    Settings().Angles = {33, 44};
    Settings().MipMaps = {false, true, false};
    Settings().RandomDuration = {11, 12, 13, 14, 15, 16};
    Settings().Scale = {1.5, 2.25};
    Settings().FallChance = 7;
    Settings().FallSpread = 77;
    Settings().FallSpeed = 777;
    Settings().STColours = {0x0000FF00, 0x00FF0000};
    Settings().STEnabled = false;
    Settings().STDuration = 21;
    Settings().Subtitles = {"One line", "Another line"};
    Settings().MenuBackground = {true, false};
    Settings().ScrRandomDuration = 9;
    Settings().DesktopBackground = true;
    Settings().CloseOnFullScreen = false;
    Settings().SoundEffects = false;
    Settings().Music = false;
    Settings().MusicVolume = 42;
    Settings().TexturePack = "Pack.zip";
    Settings().MobName = "Zombie";
    // Scene values are stored by option, here the first option of two different scenes, with
    // different numbers so that a mix-up shows.
    Settings().SceneValues.set(SceneKind(SceneFallingBlocks).Options[0], 3);
    Settings().SceneValues.set(SceneKind(SceneBlockfield).Options[0], 4);
    Settings().UseCustomSteveSkin = true;
    Settings().CustomSteveSkin = "/skins/me.png";
    Registries->context().textureSwitches.optimisedTextures = false;
    Registries->context().textureSwitches.safeMipmaps = false;
    SaveSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    // Without this reset, a value missing from the file would simply stay in memory and seem to
    // have been loaded.
    ResetSettings(Settings());
    LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    // The baseline is what has been through the file once already, so a difference found at the
    // end comes from opening and closing the dialog.
    const TOptions loaded = Settings();
    // One value far from its default confirms that the baseline is the saved settings and not a
    // set of defaults.
    ASSERT_EQ(loaded.MobName, "Zombie");

    // The dialog is built by hand because it has to open on the file just saved, while OpenDialog
    // brings settings text of its own.
    Dialog = std::make_unique<TFrmConfig>(dialogServices(Registries->context()));
    // FormCreate fills the controls from the settings. Closing then reads every control back,
    // which is where a value that no control can show might get lost.
    Dialog->FormCreate();
    Dialog->close();
    ASSERT_TRUE(Dialog->Closed());

    // Reset again for the same reason: only what closing wrote to the file may count.
    ResetSettings(Settings());
    LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    // With no game folder there is no pack to choose, and the stored one stays for when it is back.
    EXPECT_EQ(Settings(), loaded);
    // The switches are not part of TOptions, so the comparison above does not include them.
    EXPECT_FALSE(Registries->context().textureSwitches.optimisedTextures);
    EXPECT_FALSE(Registries->context().textureSwitches.safeMipmaps);
}

TEST_F(ConfigDialogTest, ClosingWritesTheListsTheBlockTypesAndTheBlockMap)
{
    // The terrain list is saved before the dialog opens, so that closing can be checked to write
    // an existing list back byte for byte and not merely to create a file.
    TCheckedFileList terrain;
    terrain.Add("kept.png", true);
    ASSERT_TRUE(terrain.SaveToFile(DataFile("terrainlist.dat")));
    const std::string terrainBytes = ReadTestFile(DataFile("terrainlist.dat"));
    OpenDialog("[Main]\nMode=1\n");
    Dialog->close();
    for (const char* name :
         {"backgroundlist.dat", "terrainlist.dat", "randomscreens.dat", "musiclist.dat",
          "custommusiclist.dat", "blocktypes.dat", "Images/Minecraft_Logo.png", "SSConfig.cfg"})
        EXPECT_TRUE(TestFileExists(DataFile(name))) << name;
    EXPECT_EQ(ReadTestFile(DataFile("terrainlist.dat")), terrainBytes);
    // No block type was edited, so the table written on closing equals the default one.
    EXPECT_EQ(ReadTestFile(DataFile("blocktypes.dat")), ReadTestFile(DataFile("blocktypesDef.dat")));
    // The lists are freed with the dialog's close.
    EXPECT_EQ(Lists().backgrounds, nullptr);
    EXPECT_EQ(Lists().music, nullptr);
    EXPECT_TRUE(Log.GetErrors().empty());
}

TEST_F(ConfigDialogTest, AFileThatCannotBeWrittenIsToldTheDialogStaysOpenAndCloseTriesAgain)
{
    // With this variable set, the message about failed files arrives on stderr, where the test can
    // read it, and no box waits for a click.
    ScopedEnv unattended("LUMBRA_UNATTENDED", "1");
    // A folder in the place of a file: the new file cannot replace it.
    const std::vector<std::string> blocked = {"blocktypes.dat", "musiclist.dat", "Images/Minecraft_Logo.png"};
    // The file inside keeps the folder from being empty, so it cannot simply be replaced, and it
    // shows later that nothing in it was touched.
    for (const std::string& name : blocked)
        WriteTestFile(DataFile(name + "/occupied"), "x");
    // A game folder with one song, so that the song list has a row to keep.
    WriteTestFile(Home / "game/bin/.keep", "");
    WriteTestFile(Home / "game/resources/music/calm1.ogg", "OggS");
    OpenDialog("[Main]\nMode=1\nIgnoreMouseMovement=0\nMinecraftDir=" + Home / "game/" + "\n");
    Dialog->show();
    // Two unsaved changes on two pages: this one must reach the settings file although other files
    // fail, and the angle below must still be in its field afterwards.
    Dialog->page<GeneralSettingsPage>().IgnoreMouseMovement->setChecked(true);
    Dialog->page<RotatingCubePage>().AngleEdit->setText("123");
    // Capturing starts just before the close and ends just after it, so the text holds only what
    // closing reported.
    testing::internal::CaptureStderr();
    Dialog->close();
    const std::string told = testing::internal::GetCapturedStderr();
    // The others are written all the same.
    EXPECT_EQ(ReadTestFile(DataFile("musiclist.dat/occupied")), "x");
    EXPECT_TRUE(TestFileExists(DataFile("backgroundlist.dat")));
    EXPECT_NE(ReadTestFile(DataFile("SSConfig.cfg")).find("IgnoreMouseMovement=1"), std::string::npos);

    // The user is told which files and why, and nothing of the dialog is gone.
    EXPECT_FALSE(Dialog->Closed());
    EXPECT_TRUE(Dialog->isVisible());
    // Exactly the three blocked files are reported. One failure does not stop the writing of the
    // rest, or the list would be shorter.
    ASSERT_EQ(Dialog->saveFailures().size(), blocked.size());
    for (const std::string& name : blocked) {
        EXPECT_NE(told.find(DataFile(name) + ": Is a directory"), std::string::npos) << told;
    }
    // A completed close frees the lists. Here they must live on, because the next attempt has to
    // write them again.
    EXPECT_NE(Lists().music, nullptr);
    EXPECT_EQ(Dialog->page<RotatingCubePage>().AngleEdit->text(), "123");
    EXPECT_GT(Dialog->page<AudioSettingsPage>().MusicListBox->count(), 0);

    // Once the way is clear, a second "Close" saves everything and closes.
    for (const std::string& name : blocked)
        std::filesystem::remove_all(DataFile(name));
    // Changed between the two attempts, so the second one must save the present state of the
    // controls and not repeat what the first had collected.
    Dialog->page<AudioSettingsPage>().MusicListBox->item(0)->setCheckState(Qt::Unchecked);
    Dialog->close();
    EXPECT_TRUE(Dialog->Closed());
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_TRUE(Dialog->saveFailures().empty());
    // What the user was told and then mended is no error left for the log.
    EXPECT_TRUE(Log.GetErrors().empty()) << Log.GetErrors().front();
    EXPECT_EQ(ReadTestFile(DataFile("blocktypes.dat")), ReadTestFile(DataFile("blocktypesDef.dat")));
    EXPECT_TRUE(TestFileExists(DataFile("Images/Minecraft_Logo.png")));
    TCheckedFileList songs;
    ASSERT_TRUE(songs.LoadFromFile(DataFile("musiclist.dat")));
    // Entry 0 is read next, so an empty list has to stop the test here.
    ASSERT_GT(songs.Count(), 0);
    EXPECT_FALSE(songs.GetChecked(0));
    // After the reset, 123 can only come from the file.
    ResetSettings(Settings());
    LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
    EXPECT_EQ(Settings().Angles[0], 123);
}

TEST_F(ConfigDialogTest, AnEndingSessionClosesTheDialogEvenWhenAFileCannotBeWritten)
{
    // The same setting as in the test before, so that a message, if there were one, would turn up
    // in the captured text.
    ScopedEnv unattended("LUMBRA_UNATTENDED", "1");
    WriteTestFile(DataFile("blocktypes.dat/occupied"), "x");
    OpenDialog("[Main]\nMode=1\nIgnoreMouseMovement=0\n");
    Dialog->show();
    Dialog->page<GeneralSettingsPage>().IgnoreMouseMovement->setChecked(true);
    testing::internal::CaptureStderr();
    // Unlike close(), this finishes even though a file fails: there is nobody to ask, and a dialog
    // left open would hold up the end of the session. The files that can be written still are.
    Dialog->endSession();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no message box while the session ends";
    EXPECT_TRUE(Dialog->Closed());
    EXPECT_FALSE(Dialog->isVisible());
    EXPECT_EQ(Lists().music, nullptr);
    EXPECT_NE(ReadTestFile(DataFile("SSConfig.cfg")).find("IgnoreMouseMovement=1"), std::string::npos);
    // The failure is recorded although the dialog has closed, with the path of the one blocked
    // file.
    ASSERT_EQ(Dialog->saveFailures().size(), 1u);
    EXPECT_EQ(Dialog->saveFailures()[0].path, DataFile("blocktypes.dat"));
    // Nobody is told, so the error log keeps it.
    EXPECT_EQ(Log.GetErrors(),
              std::vector<std::string>{"Unable to save: <" + DataFile("blocktypes.dat") + ">"});
}

TEST_F(ConfigDialogTest, TheGameFolderFieldIsGreenForAGameFolderAndRedOtherwise)
{
    // A folder counts as a game folder when it has a "bin" inside, which writing this file
    // creates.
    WriteTestFile(Home / "game/bin/.keep", "");
    OpenDialog("[Main]\nMinecraftDir=/nowhere/\n");
    EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().MinecraftDir), QColor(255, 100, 100));

    // The new text is given without a closing slash and is taken over as it stands. Only
    // CollectSettings adds the slash.
    Dialog->page<GeneralSettingsPage>().MinecraftDir->setText(QString::fromStdString(Home / "game"));
    // The handler checks the folder first and changes the setting only when the check succeeds, so
    // the colour and the setting are looked at together.
    Dialog->page<GeneralSettingsPage>().MinecraftDirChange();
    EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().MinecraftDir), QColor(100, 255, 100));
    EXPECT_EQ(Settings().MinecraftDir, Home / "game");

    // A folder without "bin" turns the field red and keeps the last good folder.
    Dialog->page<GeneralSettingsPage>().MinecraftDir->setText(QString::fromStdString(Home.Path()));
    Dialog->page<GeneralSettingsPage>().MinecraftDirChange();
    EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().MinecraftDir), QColor(255, 100, 100));
    EXPECT_EQ(Settings().MinecraftDir, Home / "game");
    // Closing stores the text as typed all the same.
    Dialog->CollectSettings();
    // Collecting does not ask whether the folder is a game folder, so the red text replaces the
    // good one that was kept until now.
    EXPECT_EQ(Settings().MinecraftDir, Home.Path());
}

TEST_F(ConfigDialogTest, BrowseThenSelectWritesTheChosenFolderIntoTheFieldAndCancelDoesNot)
{
    WriteTestFile(Home / "chosen game/bin/.keep", "");
    struct TCase {
        bool Select;
        std::string Field;
    };
    // This folder is not created, so after Cancel the field stays red, while the chosen folder has
    // a "bin" and turns it green.
    const std::string typed = Home / "typed/";
    for (const TCase& c : {TCase{false, typed}, TCase{true, Home / "chosen game/"}}) {
        OpenDialog("[Main]\nMinecraftDir=" + typed + "\n");
        // The browser is modal: the user's choice comes from inside its own event loop.
        QTimer::singleShot(0, Dialog.get(), [&] {
            // The browser is moved to the other folder in both runs, so Cancel really has a choice
            // to throw away.
            Dialog->page<GeneralSettingsPage>().FrmBrowse->StartAt(
                QString::fromStdString(Home / "chosen game"));
            (c.Select ? Dialog->page<GeneralSettingsPage>().FrmBrowse->SelectButton
                      : Dialog->page<GeneralSettingsPage>().FrmBrowse->CancelButton)
                ->click();
        });
        // This call returns only after the browser has closed. The timer therefore has to be set
        // before it, and what its function captures by reference is still alive when it runs.
        Dialog->page<GeneralSettingsPage>().BrowseButtonClick();
        EXPECT_EQ(Dialog->page<GeneralSettingsPage>().MinecraftDir->text().toStdString(), c.Field)
            << c.Select;
        // A selected game folder is taken at once, as one typed into the field is.
        EXPECT_EQ(FieldColour(Dialog->page<GeneralSettingsPage>().MinecraftDir),
                  c.Select ? QColor(100, 255, 100) : QColor(255, 100, 100));
        // After Select the setting already holds the new folder, with no CollectSettings in
        // between. After Cancel it is still the one from opening.
        EXPECT_EQ(Settings().MinecraftDir, c.Field) << c.Select;
        Dialog.reset();
    }
}

TEST_F(ConfigDialogTest, DefaultResetsColourMouseAndFolderButNotTheTextureSwitches)
{
    OpenDialog("[Main]\nIgnoreMouseMovement=1\nBgColour=255\nMinecraftDir=/nowhere/\n"
               "[General]\nOptimisedTextures=0\nSafeMipmaps=0\n");
    // One switch is ticked by hand and the other left off as stored, so a Default that set both to
    // the same value would be noticed.
    Dialog->page<GeneralSettingsPage>().OptimisedTextures->setChecked(true);
    Dialog->page<GeneralSettingsPage>().GeneralSettingsDefaultsClick();
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().PanelColour(), 0);
    EXPECT_FALSE(Dialog->page<GeneralSettingsPage>().IgnoreMouseMovement->isChecked());
    EXPECT_EQ(Dialog->page<GeneralSettingsPage>().MinecraftDir->text().toStdString(), DefaultMinecraftDir());
    EXPECT_TRUE(Dialog->page<GeneralSettingsPage>().OptimisedTextures->isChecked());
    EXPECT_FALSE(Dialog->page<GeneralSettingsPage>().SafeMipmaps->isChecked());
    // The defaults are collected at once.
    EXPECT_EQ(Settings().BgColour, 0);
    EXPECT_FALSE(Settings().IgnoreMouseMovement);
    EXPECT_EQ(Settings().MinecraftDir, DefaultMinecraftDir());
    // Default does not touch this switch, but it does collect all the controls, so the tick made
    // by hand is stored along with the defaults.
    EXPECT_TRUE(Registries->context().textureSwitches.optimisedTextures);
}

} // namespace
