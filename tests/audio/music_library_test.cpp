/*
 * Builds a temporary game folder of short real songs and checks which of them are chosen and
 * handed to the music thread. MusicLibraryTest lays out the folder, the two checked lists and the
 * settings; MusicStartTest adds a running thread on top. The start tests take the answer of
 * chooseMusic as the expected content of list 0, so they rely on the choosing tests to show that
 * this answer is right. Orders that come from the file system or from shuffling are compared
 * sorted. Name shortening and the play list's seed are tested without a fixture.
 */
#include "audio/music_library.h"
#include "platform/random.h"

#include "audio/music_thread.h"
#include "audio_fixtures.h"
#include "settings/checked_lists.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

using namespace lumbra;

namespace
{

using Names = std::vector<std::string>;

// Works on its own copy, so the caller's list keeps its order.
Names Sorted(Names names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RelativeMusicName, StripsTheBaseIgnoringCase)
{
    struct Case {
        const char *Path, *Base, *Expected;
    };
    // The base may end in "/", in "\" or in nothing. The prefix must end at a folder border:
    // ".minecraftx" begins with ".minecraft" but is another folder, so that path comes back whole.
    // The rest of the name keeps its letter case, as "Resources/x.ogg" shows.
    for (Case c : {
             Case{"/home/u/.minecraft/resources/music/calm1.ogg", "/home/u/.minecraft/",
                  "resources/music/calm1.ogg"},
             Case{"/home/u/.minecraft/resources/music/calm1.ogg", "/home/u/.minecraft",
                  "resources/music/calm1.ogg"},
             Case{"/HOME/U/.Minecraft/Resources/x.ogg", "/home/u/.minecraft\\", "Resources/x.ogg"},
             Case{"/elsewhere/x.ogg", "/home/u/.minecraft/", "/elsewhere/x.ogg"},
             Case{"/home/u/.minecraftx/y.ogg", "/home/u/.minecraft", "/home/u/.minecraftx/y.ogg"},
             Case{"", "/home/", ""},
         })
        EXPECT_EQ(relativeMusicName(c.Path, c.Base), c.Expected) << c.Path << " against " << c.Base;
}

class MusicLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Game songs are real short tones, so the playing test can play them.
        std::filesystem::create_directories(Game / "bin");
        // Five songs can be found: three directly in music, one in newmusic, and one inside a
        // folder that is itself named like a song, which the scan enters.
        for (const char* name :
             {"resources/music/calm1.ogg", "resources/music/calm2.ogg", "resources/music/hal.ogg",
              "resources/newmusic/new1.ogg", "resources/music/pack.ogg/inner.ogg"})
            WriteToneOgg(Game / name, 22050, {440.0}, 0.05);
        // Not reached: another extension, other letter case, a sub-folder whose name does not match.
        WriteTestFile(Game / "resources/music/notes.txt", "x");
        WriteTestFile(Game / "resources/music/LOUD.OGG", "x");
        WriteTestFile(Game / "resources/music/deep/inside.ogg", "x");
        WriteTestFile(Game / "resources/music.ogg", "x");

        // Lists written on the other platform use "\" and any letter case.
        MusicNames.add("resources\\music\\HAL.OGG", false);
        // calm1, new1 and inner are in no list on purpose: a game song the list does not know
        // counts as checked.
        MusicNames.add("resources/music/calm2.ogg", true);
        // A listed song without a file must not disturb the choice.
        MusicNames.add("resources/music/gone.ogg", false);
        CustomNames.add("/my/music/mine.ogg", true);
        CustomNames.add("/my/music/skip.ogg", false);
        CustomNames.add("/other/place/also.ogg", true);

        Options.soundEffects = true;
        Options.music = true;
        Options.minecraftDir = Game.Path();
        // A percentage; the play list is expected to hold it as a gain of 0.4.
        Options.musicVolume = 40;
    }

    // Full paths, in the form chooseMusic returns them.
    Names GameSongs(std::initializer_list<const char*> names)
    {
        Names result;
        for (const char* name : names)
            result.push_back(Game / name);
        return result;
    }

    TempDir Game;
    CheckedList MusicNames, CustomNames;
    Settings Options;
};

TEST_F(MusicLibraryTest, ChoosesCheckedAndUnknownGameSongsThenCheckedOwnSongs)
{
    // Six songs: five in the game folder less the unchecked hal.ogg make four, and two of the
    // three own songs are checked.
    const Names chosen = chooseMusic(Options, &MusicNames, &CustomNames);
    ASSERT_EQ(chosen.size(), 6u);
    // The music folder first (in the file system's order), then the new music, then the user's songs in list
    // order.
    EXPECT_EQ(Sorted(Names(chosen.begin(), chosen.begin() + 3)),
              Sorted(GameSongs({"resources/music/calm1.ogg", "resources/music/calm2.ogg",
                                "resources/music/pack.ogg/inner.ogg"})));
    // From here on the order is fixed, so the places are compared one by one.
    EXPECT_EQ(chosen[3], Game / "resources/newmusic/new1.ogg");
    EXPECT_EQ(chosen[4], "/my/music/mine.ogg");
    EXPECT_EQ(chosen[5], "/other/place/also.ogg");
}

TEST_F(MusicLibraryTest, SettingsAndGameFolderDecideWhatIsChosen)
{
    // Songs is the expected count. Either switch turned off gives 0, own songs included, while a
    // missing game folder costs only the four game songs and leaves the two own ones.
    struct Case {
        const char* Name;
        bool SoundEffects, Music, GameFolder;
        std::size_t Songs;
    };
    for (Case c : {Case{"all on", true, true, true, 6}, Case{"sound off", false, true, true, 0},
                   Case{"music off", true, false, true, 0}, Case{"both off", false, false, true, 0},
                   Case{"no game folder", true, true, false, 2}}) {
        SCOPED_TRACE(c.Name);
        Settings settings = Options;
        settings.soundEffects = c.SoundEffects;
        settings.music = c.Music;
        // Without its "bin" folder the directory no longer counts as a game folder, although the
        // songs are still there. The name is put back after the check because the later checks
        // need the game songs.
        if (!c.GameFolder)
            std::filesystem::rename(Game / "bin", Game / "bin-away");
        EXPECT_EQ(chooseMusic(settings, &MusicNames, &CustomNames).size(), c.Songs);
        if (!c.GameFolder)
            std::filesystem::rename(Game / "bin-away", Game / "bin");
    }
    // No lists at all: every game song plays, no own songs.
    EXPECT_EQ(chooseMusic(Options, nullptr, nullptr).size(), 5u);
    Settings noFolder = Options;
    noFolder.minecraftDir = "";
    EXPECT_EQ(chooseMusic(noFolder, &MusicNames, &CustomNames),
              (Names{"/my/music/mine.ogg", "/other/place/also.ogg"}));
}

TEST_F(MusicLibraryTest, FolderLinkedIntoItselfIsScannedOnce)
{
    // The link is named like a song because only such sub-folders are entered. It leads back to
    // the folder being scanned, so a scan that did not remember where it had been would go round
    // in it and list the songs again.
    std::filesystem::create_directory_symlink(Game / "resources/music", Game / "resources/music/loop.ogg");
    Names found;
    // The scan itself knows no checked lists, so hal.ogg is found here too.
    scanMusicFolder(Game / "resources/music/", "ogg", found);
    EXPECT_EQ(Sorted(found),
              Sorted(GameSongs({"resources/music/calm1.ogg", "resources/music/calm2.ogg",
                                "resources/music/hal.ogg", "resources/music/pack.ogg/inner.ogg"})));
    Names none;
    // A folder that does not exist adds nothing and raises no error.
    scanMusicFolder(Game / "resources/nothing/", "ogg", none);
    EXPECT_TRUE(none.empty());
}

// Adds a running music thread to the game folder and lists of the base fixture.
class MusicStartTest : public MusicLibraryTest
{
protected:
    void SetUp() override
    {
        // The output has to be chosen before the thread is made, since the thread opens the sound
        // system.
        UseWaveOutput();
        // This override replaces the base version, so the folder, lists and settings exist only if
        // it is called here.
        MusicLibraryTest::SetUp();
        Thread = std::make_unique<MusicThread>(1);
        ASSERT_TRUE(Thread->waitUntilStarted(5000));
    }
    // Ends the thread while the song folder still exists, as it may be reading a file there.
    void TearDown() override { Thread.reset(); }

    // The names in list 0, in playing order. A list holds positions in the song table, not names,
    // so each one is looked up there.
    Names ListZero()
    {
        Playlist* list = Thread->playlist();
        Names names;
        std::vector<Song> songs = list->songs();
        for (std::int32_t song : list->list(0))
            names.push_back(songs[static_cast<std::size_t>(song)].fileName);
        return names;
    }

    std::unique_ptr<MusicThread> Thread;
};

TEST_F(MusicStartTest, FillsListZeroShuffledAndPlaysOnlyTheChosenSongs)
{
    startMusic(*Thread, Options, &MusicNames, &CustomNames, 77, true);
    const Names chosen = chooseMusic(Options, &MusicNames, &CustomNames);
    // Sorted on both sides, because list 0 has been shuffled.
    EXPECT_EQ(Sorted(ListZero()), Sorted(chosen));
    Playlist* list = Thread->playlist();
    EXPECT_TRUE(list->isShuffled());
    EXPECT_FALSE(list->isStopped());
    EXPECT_FLOAT_EQ(list->volume(), 0.4f);

    // Songs start one after another; the unchecked game song never does.
    std::set<std::string> reached; // songs the play list moved to
    // The thread moves through the list by itself, so the test can only look at the current name
    // again and again. A set is used because a song is seen many times while it plays.
    WaitUntil([&] { return reached.size() >= 3; }, [&] { reached.insert(list->currentFileName()); }, 10000);
    reached.erase("");
    EXPECT_GE(reached.size(), 3u);
    EXPECT_EQ(reached.count(Game / "resources/music/hal.ogg"), 0u);
    for (const std::string& song : reached)
        EXPECT_NE(std::find(chosen.begin(), chosen.end(), song), chosen.end()) << song;
}

TEST_F(MusicStartTest, SecondStartRebuildsListZeroFromTheListsAsTheyAreThen)
{
    startMusic(*Thread, Options, &MusicNames, &CustomNames, 1, true);
    // The size of the song table, to be compared after the second start.
    const std::size_t entries = Thread->playlist()->songs().size();
    // One song goes out and one comes in (position 1 is skip.ogg), so both starts need six
    // entries. A table that grew would mean the first start's entries were not given back.
    MusicNames.setChecked(MusicNames.indexOf("resources/music/calm2.ogg"), false);
    CustomNames.setChecked(1, true);
    startMusic(*Thread, Options, &MusicNames, &CustomNames, 2, false);
    const Names now = ListZero();
    EXPECT_EQ(Sorted(now), Sorted(chooseMusic(Options, &MusicNames, &CustomNames)));
    EXPECT_EQ(std::count(now.begin(), now.end(), Game / "resources/music/calm2.ogg"), 0);
    EXPECT_EQ(std::count(now.begin(), now.end(), "/my/music/skip.ogg"), 1);
    // Freed entries are reused rather than piling up.
    EXPECT_EQ(Thread->playlist()->songs().size(), entries);
}

TEST_F(MusicStartTest, SoundOffOnlyStopsAndMusicOffEmptiesTheList)
{
    // Put in by hand and not part of any choice, so its presence shows whether startMusic touched
    // the list.
    Thread->addSong("/kept/song.ogg", 0);
    Options.soundEffects = false;
    startMusic(*Thread, Options, &MusicNames, &CustomNames, 1, true);
    EXPECT_EQ(ListZero(), (Names{"/kept/song.ogg"}));
    EXPECT_TRUE(Thread->playlist()->isStopped());

    // With sound on and music off the start goes through: the list is rebuilt from an empty choice
    // and the play list is no longer stopped.
    Options.soundEffects = true;
    Options.music = false;
    startMusic(*Thread, Options, &MusicNames, &CustomNames, 1, true);
    EXPECT_TRUE(ListZero().empty());
    EXPECT_FALSE(Thread->playlist()->isStopped());
}

TEST_F(MusicStartTest, EngineStartUsesTheGivenListsAndDoesNothingWithoutAThread)
{
    CheckedLists lists;
    startMusic(nullptr, Options, lists, true); // no music thread: nothing to do, nothing breaks
    // Copies, so the fixture's own lists remain for working out the expected songs.
    lists.music = std::make_unique<CheckedList>(MusicNames);
    lists.customMusic = std::make_unique<CheckedList>(CustomNames);
    startMusic(Thread.get(), Options, lists, true);
    EXPECT_EQ(Sorted(ListZero()), Sorted(chooseMusic(Options, &MusicNames, &CustomNames)));
}

TEST(PlaylistSeedTest, ThePlayListDrawsASequenceOfItsOwn)
{
    // Includes both ends of the seed range, 0 and the largest 32-bit value.
    for (std::uint32_t seed : {0u, 1u, 77u, 20261216u, 0xFFFFFFFFu}) {
        RandomGenerator shared(seed);
        RandomGenerator playList(playListSeed(shared));
        // The next draws of the main thread and the play list's first ones.
        int same = 0;
        // Two unrelated sequences agree on a draw from 1000 values about once in 1000, so 32 draws
        // give roughly 0.03 matches. The same sequence would give 32, and a limit of 4 tells the
        // two apart.
        for (int i = 0; i < 32; ++i)
            if (shared.next(1000) == playList.next(1000))
                ++same;
        EXPECT_LT(same, 4) << seed;
    }
}

} // namespace
