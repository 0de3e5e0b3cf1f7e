/*
 * Checks which game versions are offered for a game folder on disk and how the choice travels to
 * the settings. MakeGameWithLoaders builds such a folder, Texts flattens the offered rows for
 * comparison, and the first test calls gameVersionChoices directly. The second drives the combo
 * box of the general page: the settings file selects the row, and collectSettings has to run
 * before a newly chosen row is looked up in the settings.
 */
#include "config/game_version_choice.h"
#include "config/pages/general_settings_page.h"
#include "config_test_support.h"

#include "modern_install.h"

#include <QComboBox>
#include <QLineEdit>

using namespace lumbra;

namespace
{

using GameVersionChoiceTest = ConfigTest;

// The game's 1.19.4, 1.20.1 and a snapshot, with Fabric and NeoForge on 1.20.1.
std::string MakeGameWithLoaders(const TempDir& home)
{
    const std::string game = home / "modern/";
    ModernInstallOptions options;
    options.Music = false;
    options.Versions.clear();
    VersionOptions older, snapshot, current;
    older.Id = "1.19.4";
    older.ReleaseTime = "2023-03-14T12:56:18+00:00";
    snapshot.Id = "23w31a";
    snapshot.Type = "snapshot";
    snapshot.ReleaseTime = "2023-08-01T11:03:20+00:00";
    // The snapshot goes in third and NeoForge before Fabric, so the expected order, newest first
    // and then the loaders, cannot come from the order of installing.
    options.Versions = {older, current, snapshot, LoaderVersion(ModLoader::NeoForge, current),
                        LoaderVersion(ModLoader::Fabric, current)};
    EXPECT_TRUE(MakeModernInstall(game, options));
    return game;
}

// A row with an empty value ends in " = ", which is how the expected lists write the row for the
// last played version.
std::vector<std::string> Texts(const std::vector<GameVersionChoice>& choices)
{
    std::vector<std::string> texts;
    for (const GameVersionChoice& choice : choices)
        texts.push_back(choice.text.toStdString() + " = " + choice.value);
    return texts;
}

} // namespace

TEST_F(GameVersionChoiceTest, TheListOffersTheLastPlayedThenTheGamesVersionsThenTheLoaders)
{
    const std::string game = MakeGameWithLoaders(Home);
    const std::vector<std::string> expected = {
        "The version played last = ",
        "23w31a (snapshot) = 23w31a",
        "1.20.1 = 1.20.1",
        "1.19.4 = 1.19.4",
        "fabric-loader-0.15.11-1.20.1 (on 1.20.1) = fabric-loader-0.15.11-1.20.1",
        "neoforge-20.4.237 (on 1.20.1) = neoforge-20.4.237",
    };
    EXPECT_EQ(Texts(gameVersionChoices(game, "")), expected);
    // A stored version the folder lacks keeps its row, so that closing the dialog keeps it.
    std::vector<std::string> withGone = expected;
    withGone.push_back("1.8.9 (not found) = 1.8.9");
    EXPECT_EQ(Texts(gameVersionChoices(game, "1.8.9")), withGone);
    // The old layout and a folder without the game offer only the default.
    TempDir old;
    WriteTestFile(old / "bin/minecraft.jar", "PK");
    // A folder that does not exist and an empty path are ordinary input: the list shrinks to one
    // row instead of failing.
    for (const std::string& folder : {old.Path(), Home / "nothing/", std::string()})
        EXPECT_EQ(Texts(gameVersionChoices(folder, "")),
                  std::vector<std::string>{"The version played last = "})
            << folder;
}

TEST_F(GameVersionChoiceTest, TheGeneralPageShowsTheStoredVersionAndSavesTheChosenOne)
{
    const std::string game = MakeGameWithLoaders(Home);
    OpenDialog("[Main]\nMode=1\nMinecraftDir=" + game + "\nGameVersion=1.19.4\n");
    QComboBox* box = Dialog->findChild<QComboBox*>("GameVersion");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->accessibleName(), "Game Version");
    EXPECT_EQ(box->count(), 6);
    EXPECT_EQ(box->currentText(), "1.19.4");

    box->setCurrentIndex(box->findText("fabric-loader-0.15.11-1.20.1 (on 1.20.1)"));
    Dialog->collectSettings();
    EXPECT_EQ(Options().gameVersion, "fabric-loader-0.15.11-1.20.1");
    // Row 0 stores an empty string, so going back to it has to clear the Fabric version collected
    // just before.
    box->setCurrentIndex(0);
    Dialog->collectSettings();
    EXPECT_EQ(Options().gameVersion, "");

    // Another game folder typed in: its versions, the choice kept where it has it.
    box->setCurrentIndex(box->findData(QString("1.20.1")));
    TempDir other;
    ModernInstallOptions options;
    options.Music = false;
    ASSERT_TRUE(MakeModernInstall(other.Path(), options));
    QLineEdit* folder = Dialog->page<GeneralSettingsPage>().gameFolderEdit;
    // setText emits neither textEdited nor editingFinished, so the handler is called by hand.
    folder->setText(QString::fromStdString(other.Path()));
    Dialog->page<GeneralSettingsPage>().onGameFolderEdited();
    // The row for the last played version plus 1.20.1, the one version of this install.
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->currentText(), "1.20.1");
}
