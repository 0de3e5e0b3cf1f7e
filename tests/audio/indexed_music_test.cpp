// Music of today's game folders: songs named by the version's asset index.
#include "audio/music_library.h"

#include "modern_install.h"
#include "settings/checked_file_list.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace lumbra;

// Game folder with two installed versions whose asset indexes list different songs, so a lookup
// through the wrong version shows up in the result.
TEST(IndexedMusic, TheChosenVersionsIndexNamesTheSongsAndTheListUnchecksByThatName)
{
    TempDir game;
    ModernInstallOptions options;
    options.Versions[0].AssetIndex = "5";
    VersionOptions older;
    older.Id = "1.8.9";
    older.Era = JarEra::Blocks;
    older.ReleaseTime = "2015-12-03T09:24:39+00:00";
    older.AssetIndex = "1.8";
    options.Versions.push_back(older);
    options.MusicSeconds = 0.1;
    // The folder has to exist before the older index is written into it. That index needs the bare
    // hash, so the first 18 characters of the object path are cut off: "assets/objects/" is 15,
    // the two-digit folder and its slash are 3.
    ASSERT_TRUE(MakeModernInstall(game.Path(), options));
    // The older version's index has one song only.
    WriteTestFile(game / "assets/indexes/1.8.json",
                  "{\"objects\": {\"minecraft/sounds/music/game/calm1.ogg\": {\"hash\": \"" +
                      ObjectPath("minecraft/sounds/music/game/calm1.ogg").substr(18) + "\", \"size\": 1}}}");

    Settings settings;
    settings.soundEffects = true;
    settings.music = true;
    settings.minecraftDir = game.Path();
    CheckedList musicList, customList;
    musicList.add("music\\menu\\MENU1.ogg", false); // written elsewhere: "\" and other letter case
    // Own songs are taken by their full path and follow the game songs.
    customList.add("/my/music/mine.ogg", true);

    const std::vector<std::string> chosen = chooseMusic(settings, &musicList, &customList);
    const std::vector<std::string> expected = {game / ObjectPath("minecraft/sounds/music/game/calm1.ogg"),
                                               game / ObjectPath("minecraft/sounds/records/cat.ogg"),
                                               "/my/music/mine.ogg"};
    EXPECT_EQ(chosen, expected) << "no menu song (unchecked), no cave sound (not music)";

    // Only the version changes. Null lists uncheck nothing and add no own songs, so the older
    // index's single song is the whole answer.
    settings.gameVersion = "1.8.9";
    EXPECT_EQ(chooseMusic(settings, nullptr, nullptr),
              std::vector<std::string>{game / ObjectPath("minecraft/sounds/music/game/calm1.ogg")});
}
