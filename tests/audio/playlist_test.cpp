/*
 * Tests Playlist first as plain bookkeeping, with a null sound system, and then with real songs
 * played into a wave file. A song is an entry in one shared table and a list is a row of positions
 * in it, so freeing and reusing entries shows in the numbers compared. The playing tests have no
 * music thread: Starts calls update again and again and notes each song that begins. Seeds are
 * fixed, so a random order that passes once passes again.
 */
#include "audio/playlist.h"

#include "audio_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace lumbra;

namespace
{

// The list logic alone: no sound system, nothing plays.
TEST(PlaylistLists, AddSongStoresInTheNamedListOrInNone)
{
    // One list is there from the beginning, so after addList the valid numbers are 0 and 1.
    Playlist list(nullptr, 1);
    list.addList();
    list.addSong("/m/a.ogg", 0);
    list.addSong("/m/b.ogg", 1);
    list.addSong("/m/loose.ogg", 7); // no such list: stored, in no list
    list.addSong("/m/neg.ogg", -1);
    list.addSong("", 0); // an empty name would read as a free entry
    EXPECT_EQ(list.list(0), (PlayOrder{0}));
    EXPECT_EQ(list.list(1), (PlayOrder{1}));
    // a, b, loose and neg are stored; the empty name is not.
    ASSERT_EQ(list.songs().size(), 4u);
    EXPECT_EQ(list.songs()[2].fileName, "/m/loose.ogg");

    // Clearing list 0 frees only its own songs, and the freed entry is reused first.
    list.clearList(0);
    EXPECT_TRUE(list.list(0).empty());
    EXPECT_EQ(list.songs()[0].fileName, "");
    EXPECT_EQ(list.songs()[2].fileName, "/m/loose.ogg");
    EXPECT_EQ(list.songs()[3].fileName, "/m/neg.ogg");
    // The lowest free entry is 0, left by a.ogg, and c moves in there. d finds no gap and is
    // appended as entry 4.
    list.addSong("/m/c.ogg", 0);
    list.addSong("/m/d.ogg", 0);
    EXPECT_EQ(list.list(0), (PlayOrder{0, 4}));
    EXPECT_EQ(list.songs()[0].fileName, "/m/c.ogg");
    list.clearList(9); // nothing outside the lists
    EXPECT_EQ(list.songs().size(), 5u);
}

TEST(PlaylistLists, SelectListChangesOnlyToAnotherNonEmptyList)
{
    Playlist list(nullptr, 1);
    list.addList();
    list.addList();
    list.addSong("/m/a.ogg", 0);
    list.addSong("/m/b.ogg", 2);
    // The current list, an empty list, a number past the end and a negative one: all four calls
    // must change nothing, or a song that is playing would be cut off for no gain.
    for (std::int32_t index : {0, 1, 3, -1}) {
        SCOPED_TRACE(index);
        list.selectList(index);
        EXPECT_EQ(list.currentList(), 0);
        EXPECT_EQ(list.currentSong(), -1);
        EXPECT_FALSE(list.restarts());
    }
    list.selectList(2);
    EXPECT_EQ(list.currentList(), 2);
    EXPECT_EQ(list.currentSong(), 0);
    // The mark tells the next update to play position 0 itself; without it the list would step on
    // and skip the first song.
    EXPECT_TRUE(list.restarts());
}

TEST(PlaylistLists, ShuffleGivesEveryOrderOfTheSameSongsAlike)
{
    Playlist list(nullptr, 12345);
    for (const char* name : {"a", "b", "c"})
        list.addSong(name, 0);
    std::map<PlayOrder, int> orders;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        list.shuffleList(0);
        PlayOrder order = list.list(0);
        // A sorted copy must still be 0, 1, 2, whatever the order, so the shuffle only moves songs
        // about.
        PlayOrder sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (PlayOrder{0, 1, 2}));
        ++orders[order];
    }
    ASSERT_EQ(orders.size(), 6u);
    // 6000 rounds over six possible orders make about 1000 each; a deviation of 200 is allowed.
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count, rounds / 6, rounds / 6 * 0.2);
    list.shuffleList(1); // no such list
    Playlist empty(nullptr, 1);
    // An empty list has nothing to swap and must come through unchanged.
    empty.shuffleList(0);
    EXPECT_TRUE(empty.list(0).empty());
}

TEST(PlaylistLists, PickRandomNextNeverRepeatsTheCurrentSong)
{
    Playlist list(nullptr, 99);
    list.addSong("only", 0);
    // A lone song has to be picked again, otherwise the music would end after it.
    EXPECT_EQ(list.pickRandomNext(), 0);
    // The position starts at -1, where no song is current. Clearing sets it to 0, which gives the
    // picks below a song to avoid.
    list.clearList(0); // Current becomes 0
    ASSERT_EQ(list.currentSong(), 0);
    for (const char* name : {"a", "b", "c", "d"})
        list.addSong(name, 0);
    std::map<std::int32_t, int> seen;
    for (int i = 0; i < 400; ++i)
        ++seen[list.pickRandomNext()];
    // The picks do not move the position, so 0 stays excluded for all 400 of them while the other
    // three must all turn up.
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(PlaylistLists, SetVolumeStoresAClampedGain)
{
    struct Case {
        float Given, Stored;
    };
    Playlist list(nullptr, 1);
    EXPECT_FLOAT_EQ(list.volume(), 1.0f);
    // The cases share one play list and build on each other: NAN cannot be clamped, so the earlier
    // 0.25 has to survive it. 1.5 becomes 1 and -2 becomes 0.
    for (Case c :
         {Case{0.25f, 0.25f}, Case{NAN, 0.25f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{0.75f, 0.75f}}) {
        list.setVolume(c.Given);
        EXPECT_FLOAT_EQ(list.volume(), c.Stored) << c.Given;
    }
}

// Playing through the wave-file output with short songs.
class PlaylistPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Chooses the output first, as the sound system opens it when constructed.
        UseWaveOutput();
        System = std::make_unique<SoundSystem>(15);
        List = std::make_unique<Playlist>(System.get(), 4242);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the play list works with the sound system through a plain
        // pointer and must not outlive it.
        List.reset();
        System.reset();
    }

    // Makes a tone file in the test's own folder. The short default length keeps the tests quick;
    // a longer one is given where the song must still be playing at the next step.
    std::string SongFile(const std::string& name, double seconds = 0.05, double frequency = 440.0)
    {
        const std::string path = Songs / name;
        WriteToneOgg(path, 22050, {frequency}, seconds);
        return path;
    }

    // The files of the next count songs that start.
    std::vector<std::string> Starts(int count, int timeoutMs = 10000)
    {
        std::vector<std::string> started;
        // The first function is the goal, the second the work done between looks at it. The name
        // is read right after update reports a start, while that song is still the current one.
        // Running out of time gives a shorter result, not an endless wait.
        WaitUntil([&] { return static_cast<int>(started.size()) >= count; },
                  [&] {
                      if (List->update())
                          started.push_back(List->currentFileName());
                  },
                  timeoutMs);
        return started;
    }

    TempDir Songs;
    std::unique_ptr<SoundSystem> System;
    std::unique_ptr<Playlist> List;
};

TEST_F(PlaylistPlayback, SequentialOrderStartsAtTheFirstAndWrapsAround)
{
    const std::string a = SongFile("a.ogg"), b = SongFile("b.ogg"), c = SongFile("c.ogg");
    for (const std::string& s : {a, b, c})
        List->addSong(s, 0);
    // The fourth and seventh starts are a again, which shows the step from the last song back to
    // the first.
    EXPECT_EQ(Starts(7), (std::vector<std::string>{a, b, c, a, b, c, a}));
}

TEST_F(PlaylistPlayback, ASingleSongPlaysAgainInEitherOrder)
{
    const std::string a = SongFile("a.ogg");
    List->addSong(a, 0);
    for (bool shuffle : {false, true}) {
        SCOPED_TRACE(shuffle);
        List->setShuffle(shuffle);
        // Shuffled order normally avoids the current song, so a list of one needs this exception
        // to keep playing.
        EXPECT_EQ(Starts(3), (std::vector<std::string>{a, a, a}));
    }
}

TEST_F(PlaylistPlayback, ShuffleNeverPlaysTheSameSongTwiceInARow)
{
    for (int songs : {2, 3}) {
        SCOPED_TRACE(songs);
        // Takes out the songs of the previous round and silences the current one before its file
        // is overwritten.
        List->clearList(0);
        for (int i = 0; i < songs; ++i)
            List->addSong(SongFile("s" + std::to_string(i) + ".ogg", 0.03), 0);
        List->setShuffle(true);
        List->shuffleList(0);
        const std::vector<std::string> started = Starts(14);
        ASSERT_EQ(started.size(), 14u);
        // The first start has no predecessor, so the comparison begins at 1.
        for (std::size_t i = 1; i < started.size(); ++i)
            EXPECT_NE(started[i], started[i - 1]) << "start " << i;
        // Every song must turn up as well, since avoiding repeats alone would also be met by two
        // songs taking turns in a list of three.
        EXPECT_EQ(std::set<std::string>(started.begin(), started.end()).size(),
                  static_cast<std::size_t>(songs));
    }
}

TEST_F(PlaylistPlayback, ClearingTheCurrentListStopsTheSongAtOnce)
{
    List->addSong(SongFile("long.ogg", 3.0), 0);
    ASSERT_EQ(Starts(1).size(), 1u);
    // Fetched after the first start, because there is no channel before that.
    SoundChannel* channel = List->channel();
    ASSERT_TRUE(channel && channel->isPlaying());

    List->clearList(0);
    EXPECT_FALSE(channel->isPlaying());
    // Stopping alone is not enough: the buffers already queued must be dropped too.
    EXPECT_EQ(channel->queuedBuffers(), 0);
    EXPECT_EQ(List->currentSong(), 0);

    // Songs added afterwards start from the first position.
    const std::string x = SongFile("x.ogg"), y = SongFile("y.ogg");
    List->addSong(x, 0);
    List->addSong(y, 0);
    // The position is 0 both after clearing and for x, so this shows that the list restarts there
    // instead of going on to y.
    EXPECT_EQ(Starts(2), (std::vector<std::string>{x, y}));
}

TEST_F(PlaylistPlayback, StoppedKeepsSongsFromStarting)
{
    const std::string a = SongFile("a.ogg", 2.0), b = SongFile("b.ogg");
    List->addSong(a, 0);
    List->addSong(b, 0);
    List->setStopped(true);
    for (int pass = 0; pass < 200; ++pass)
        ASSERT_FALSE(List->update());
    // Stopped passes leave the list untouched, which is why a is the first song once it goes on.
    EXPECT_EQ(List->currentSong(), -1);

    List->setStopped(false);
    EXPECT_EQ(Starts(1), (std::vector<std::string>{a}));
    // Stopping while a song plays silences it; going on starts the next one.
    List->setStopped(true);
    EXPECT_FALSE(List->channel()->isPlaying());
    List->setStopped(false);
    // The stopped song counts as played: the position stays on a, and going on moves to b.
    EXPECT_EQ(Starts(1), (std::vector<std::string>{b}));
}

TEST_F(PlaylistPlayback, SongsThatCannotStartArePassedOverUntilTheListIsRebuilt)
{
    const std::string bad = Songs / "bad.ogg";
    WriteTestFile(bad, "not a song");
    const std::string good = SongFile("good.ogg");
    List->addSong(Songs / "gone.ogg", 0);
    List->addSong(bad, 0);
    List->addSong(good, 0);
    // gone.ogg does not exist and bad.ogg cannot be decoded. Both are skipped without a reported
    // start, so only the good song is noted.
    EXPECT_EQ(Starts(4), (std::vector<std::string>{good, good, good, good}));
    std::vector<Song> songs = List->songs();
    EXPECT_TRUE(songs[0].failed);
    EXPECT_TRUE(songs[1].failed);
    EXPECT_FALSE(songs[2].failed);

    // A list of nothing but bad songs: passes end at once and nothing plays.
    List->clearList(0);
    // The two songs land in the freed entries 0 and 1 in the order they are added, which the
    // checks below rely on.
    List->addSong(bad, 0);
    List->addSong(Songs / "gone.ogg", 0);
    EXPECT_FALSE(List->songs()[0].failed); // a rebuilt list tries again
    // All songs are bad, so a pass must end after trying them instead of looking for a playable
    // one without end.
    for (int pass = 0; pass < 50; ++pass)
        ASSERT_FALSE(List->update());
    EXPECT_TRUE(List->songs()[0].failed);
    EXPECT_TRUE(List->songs()[1].failed);
    EXPECT_FALSE(List->channel()->isPlaying());
}

TEST_F(PlaylistPlayback, VolumeSetBeforeTheFirstSongIsItsGain)
{
    List->setVolume(0.25f);
    // No channel yet, so the gain can only be remembered and must be applied when the first song
    // creates one.
    EXPECT_EQ(List->channel(), nullptr);
    List->addSong(SongFile("a.ogg", 1.0), 0);
    ASSERT_EQ(Starts(1).size(), 1u);
    ALfloat gain = 0;
    // Read back from the OpenAL source, which is what is actually heard.
    alGetSourcef(List->channel()->source(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    // A change during playing must reach the source at once, not with the next song.
    List->setVolume(0.5f);
    alGetSourcef(List->channel()->source(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

TEST_F(PlaylistPlayback, SelectListPlaysTheOtherListFromItsStart)
{
    const std::string a = SongFile("a.ogg", 2.0), s1 = SongFile("s1.ogg"), s2 = SongFile("s2.ogg");
    List->addList();
    List->addSong(a, 0);
    List->addSong(s1, 1);
    List->addSong(s2, 1);
    ASSERT_EQ(Starts(1), (std::vector<std::string>{a}));
    // List 1 has songs and is not current, so the call takes effect and silences a, which has most
    // of its two seconds left.
    List->selectList(1);
    EXPECT_FALSE(List->channel()->isPlaying());
    // Begins at s1 and returns to it after s2; a belongs to list 0 and must not come back.
    EXPECT_EQ(Starts(3), (std::vector<std::string>{s1, s2, s1}));
}

} // namespace
