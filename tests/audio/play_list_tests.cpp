/*
 * Checks TPlayList in two halves: first the bookkeeping of songs and lists without a sound system,
 * then real playing into a wave file. Songs live in one table, and each list holds positions in
 * that table, so most expected values are such positions. Nothing plays by itself here: the test
 * drives the music by calling Update until enough songs have started. Fixed seeds make the random
 * orders the same on every run.
 */
#include "audio/play_list.h"

#include "audio_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace
{

// The list logic alone: no sound system, nothing plays.
TEST(PlayListLists, AddSongStoresInTheNamedListOrInNone)
{
    // List 0 exists from the start; AddList makes list 1.
    TPlayList list(nullptr, 1);
    list.AddList();
    list.AddSong("/m/a.ogg", 0);
    list.AddSong("/m/b.ogg", 1);
    list.AddSong("/m/loose.ogg", 7); // no such list: stored, in no list
    list.AddSong("/m/neg.ogg", -1);
    list.AddSong("", 0); // an empty name would read as a free entry
    EXPECT_EQ(list.GetList(0), (TNPL{0}));
    EXPECT_EQ(list.GetList(1), (TNPL{1}));
    // Four of the five calls stored a song; the one with the empty name was refused.
    ASSERT_EQ(list.GetSongs().size(), 4u);
    EXPECT_EQ(list.GetSongs()[2].FileName, "/m/loose.ogg");

    // Clearing list 0 frees only its own songs, and the freed entry is reused first.
    list.ClearList(0);
    EXPECT_TRUE(list.GetList(0).empty());
    EXPECT_EQ(list.GetSongs()[0].FileName, "");
    EXPECT_EQ(list.GetSongs()[2].FileName, "/m/loose.ogg");
    EXPECT_EQ(list.GetSongs()[3].FileName, "/m/neg.ogg");
    // c takes the freed entry 0. No other entry is free, so d goes to the end as entry 4, which
    // gives {0, 4}.
    list.AddSong("/m/c.ogg", 0);
    list.AddSong("/m/d.ogg", 0);
    EXPECT_EQ(list.GetList(0), (TNPL{0, 4}));
    EXPECT_EQ(list.GetSongs()[0].FileName, "/m/c.ogg");
    list.ClearList(9); // nothing outside the lists
    EXPECT_EQ(list.GetSongs().size(), 5u);
}

TEST(PlayListLists, SelectListChangesOnlyToAnotherNonEmptyList)
{
    TPlayList list(nullptr, 1);
    list.AddList();
    list.AddList();
    list.AddSong("/m/a.ogg", 0);
    list.AddSong("/m/b.ogg", 2);
    // Refused for different reasons: 0 is already selected, 1 is empty, 3 and -1 do not exist. A
    // refused call must leave the position and the restart mark as they were.
    for (std::int32_t index : {0, 1, 3, -1}) {
        SCOPED_TRACE(index);
        list.SelectList(index);
        EXPECT_EQ(list.GetCurrentList(), 0);
        EXPECT_EQ(list.GetCurrent(), -1);
        EXPECT_FALSE(list.GetRestart());
    }
    list.SelectList(2);
    EXPECT_EQ(list.GetCurrentList(), 2);
    // The position moves from -1 to 0 together with the restart mark, so playing begins with the
    // first song instead of the one after it.
    EXPECT_EQ(list.GetCurrent(), 0);
    EXPECT_TRUE(list.GetRestart());
}

TEST(PlayListLists, ShuffleGivesEveryOrderOfTheSameSongsAlike)
{
    TPlayList list(nullptr, 12345);
    for (const char* name : {"a", "b", "c"})
        list.AddSong(name, 0);
    std::map<TNPL, int> orders;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        list.ShuffleList(0);
        TNPL order = list.GetList(0);
        // The order is compared after sorting to show that no song was lost or doubled.
        TNPL sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (TNPL{0, 1, 2}));
        ++orders[order];
    }
    ASSERT_EQ(orders.size(), 6u);
    // Three songs have six orders, so 6000 rounds give about 1000 for each, and 800 to 1200 is
    // accepted. A shuffle that favours some orders would fall outside.
    for (const auto& [order, count] : orders)
        EXPECT_NEAR(count, rounds / 6, rounds / 6 * 0.2);
    list.ShuffleList(1); // no such list
    TPlayList empty(nullptr, 1);
    empty.ShuffleList(0);
    EXPECT_TRUE(empty.GetList(0).empty());
}

TEST(PlayListLists, PickRandomNextNeverRepeatsTheCurrentSong)
{
    TPlayList list(nullptr, 99);
    list.AddSong("only", 0);
    // With one song there is no other choice, so this is the one case where a repeat is allowed.
    EXPECT_EQ(list.PickRandomNext(), 0);
    // Clearing is used to bring the position from -1 to 0, because the rule below needs a current
    // song to avoid.
    list.ClearList(0); // Current becomes 0
    ASSERT_EQ(list.GetCurrent(), 0);
    for (const char* name : {"a", "b", "c", "d"})
        list.AddSong(name, 0);
    std::map<std::int32_t, int> seen;
    for (int i = 0; i < 400; ++i)
        ++seen[list.PickRandomNext()];
    // Position 0 is current during all 400 picks, so only 1, 2 and 3 may come up, and each of them
    // must.
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(PlayListLists, SetVolumeStoresAClampedGain)
{
    struct Case {
        float Given, Stored;
    };
    // One list takes all the values in turn, so the order of the cases matters: NAN is ignored and
    // leaves the 0.25 of the case before it.
    TPlayList list(nullptr, 1);
    EXPECT_FLOAT_EQ(list.GetVolume(), 1.0f);
    for (Case c :
         {Case{0.25f, 0.25f}, Case{NAN, 0.25f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{0.75f, 0.75f}}) {
        list.SetVolume(c.Given);
        EXPECT_FLOAT_EQ(list.GetVolume(), c.Stored) << c.Given;
    }
}

// Playing through the wave-file output with short songs.
class PlayListPlayback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the sound system is made, which opens the output.
        UseWaveOutput();
        System = std::make_unique<TSSoundSystem>(15);
        List = std::make_unique<TPlayList>(System.get(), 4242);
    }
    void TearDown() override
    {
        // The play list was given a plain pointer to the sound system, so it has to go first.
        List.reset();
        System.reset();
    }

    // Writes a tone file and returns its path. Songs are very short by default, so that many
    // starts fit into the time limit; tests that need a song still playing ask for seconds.
    std::string Song(const std::string& name, double seconds = 0.05, double frequency = 440.0)
    {
        const std::string path = Songs / name;
        WriteToneOgg(path, 22050, {frequency}, seconds);
        return path;
    }

    // The files of the next count songs that start.
    std::vector<std::string> Starts(int count, int timeoutMs = 10000)
    {
        std::vector<std::string> started;
        // Update returns true on the pass in which a song starts, so each start is noted once.
        // When time runs out the result is simply shorter, and the caller's comparison fails
        // instead of hanging.
        WaitUntil([&] { return static_cast<int>(started.size()) >= count; },
                  [&] {
                      if (List->Update())
                          started.push_back(List->CurrentFileName());
                  },
                  timeoutMs);
        return started;
    }

    TempDir Songs;
    std::unique_ptr<TSSoundSystem> System;
    std::unique_ptr<TPlayList> List;
};

TEST_F(PlayListPlayback, SequentialOrderStartsAtTheFirstAndWrapsAround)
{
    const std::string a = Song("a.ogg"), b = Song("b.ogg"), c = Song("c.ogg");
    for (const std::string& s : {a, b, c})
        List->AddSong(s, 0);
    // Seven starts are two full rounds of three and the first song again.
    EXPECT_EQ(Starts(7), (std::vector<std::string>{a, b, c, a, b, c, a}));
}

TEST_F(PlayListPlayback, ASingleSongPlaysAgainInEitherOrder)
{
    const std::string a = Song("a.ogg");
    List->AddSong(a, 0);
    for (bool shuffle : {false, true}) {
        SCOPED_TRACE(shuffle);
        List->SetShuffle(shuffle);
        // The second round goes on from the first without clearing, so changing the order must not
        // hold up a lone song.
        EXPECT_EQ(Starts(3), (std::vector<std::string>{a, a, a}));
    }
}

TEST_F(PlayListPlayback, ShuffleNeverPlaysTheSameSongTwiceInARow)
{
    for (int songs : {2, 3}) {
        SCOPED_TRACE(songs);
        // Also stops the song left from the round before, whose file is about to be written again
        // under the same name.
        List->ClearList(0);
        for (int i = 0; i < songs; ++i)
            List->AddSong(Song("s" + std::to_string(i) + ".ogg", 0.03), 0);
        List->SetShuffle(true);
        List->ShuffleList(0);
        const std::vector<std::string> started = Starts(14);
        ASSERT_EQ(started.size(), 14u);
        // With two songs this forces strict alternation; with three there is a real choice at each
        // step.
        for (std::size_t i = 1; i < started.size(); ++i)
            EXPECT_NE(started[i], started[i - 1]) << "start " << i;
        EXPECT_EQ(std::set<std::string>(started.begin(), started.end()).size(),
                  static_cast<std::size_t>(songs));
    }
}

TEST_F(PlayListPlayback, ClearingTheCurrentListStopsTheSongAtOnce)
{
    List->AddSong(Song("long.ogg", 3.0), 0);
    ASSERT_EQ(Starts(1).size(), 1u);
    // The channel outlives the clearing, so the same pointer can be asked again afterwards.
    TSSChannel* channel = List->GetChannel();
    ASSERT_TRUE(channel && channel->IsPlaying());

    List->ClearList(0);
    EXPECT_FALSE(channel->IsPlaying());
    // No queued sound may remain, or a rest of the old song could still be heard.
    EXPECT_EQ(channel->QueuedBuffers(), 0);
    EXPECT_EQ(List->GetCurrent(), 0);

    // Songs added afterwards start from the first position.
    const std::string x = Song("x.ogg"), y = Song("y.ogg");
    List->AddSong(x, 0);
    List->AddSong(y, 0);
    // x comes first although the position was already 0: after clearing, the list starts at 0 and
    // does not step on to 1.
    EXPECT_EQ(Starts(2), (std::vector<std::string>{x, y}));
}

TEST_F(PlayListPlayback, StoppedKeepsSongsFromStarting)
{
    const std::string a = Song("a.ogg", 2.0), b = Song("b.ogg");
    List->AddSong(a, 0);
    List->AddSong(b, 0);
    List->SetStopped(true);
    // Many passes, because a stopped list must stay silent however often it is updated.
    for (int pass = 0; pass < 200; ++pass)
        ASSERT_FALSE(List->Update());
    // Still -1: a stopped list does not even move to its first song.
    EXPECT_EQ(List->GetCurrent(), -1);

    List->SetStopped(false);
    EXPECT_EQ(Starts(1), (std::vector<std::string>{a}));
    // Stopping while a song plays silences it; going on starts the next one.
    List->SetStopped(true);
    EXPECT_FALSE(List->GetChannel()->IsPlaying());
    List->SetStopped(false);
    // b and not a, because stopping keeps the position, unlike clearing the list.
    EXPECT_EQ(Starts(1), (std::vector<std::string>{b}));
}

TEST_F(PlayListPlayback, SongsThatCannotStartArePassedOverUntilTheListIsRebuilt)
{
    const std::string bad = Songs / "bad.ogg";
    WriteTestFile(bad, "not a song");
    const std::string good = Song("good.ogg");
    List->AddSong(Songs / "gone.ogg", 0);
    List->AddSong(bad, 0);
    List->AddSong(good, 0);
    // Each start steps over the missing file and the unreadable one within the list and lands on
    // the third song again.
    EXPECT_EQ(Starts(4), (std::vector<std::string>{good, good, good, good}));
    std::vector<TSong> songs = List->GetSongs();
    EXPECT_TRUE(songs[0].Failed);
    EXPECT_TRUE(songs[1].Failed);
    EXPECT_FALSE(songs[2].Failed);

    // A list of nothing but bad songs: passes end at once and nothing plays.
    List->ClearList(0);
    // Clearing freed the entries, so bad.ogg is now entry 0 and gone.ogg entry 1.
    List->AddSong(bad, 0);
    List->AddSong(Songs / "gone.ogg", 0);
    EXPECT_FALSE(List->GetSongs()[0].Failed); // a rebuilt list tries again
    // With no song able to start, Update has to give up and return false rather than search the
    // list for ever.
    for (int pass = 0; pass < 50; ++pass)
        ASSERT_FALSE(List->Update());
    EXPECT_TRUE(List->GetSongs()[0].Failed);
    EXPECT_TRUE(List->GetSongs()[1].Failed);
    EXPECT_FALSE(List->GetChannel()->IsPlaying());
}

TEST_F(PlayListPlayback, VolumeSetBeforeTheFirstSongIsItsGain)
{
    List->SetVolume(0.25f);
    // The channel is made with the first song, so until then the volume is kept by the play list
    // alone.
    EXPECT_EQ(List->GetChannel(), nullptr);
    List->AddSong(Song("a.ogg", 1.0), 0);
    ASSERT_EQ(Starts(1).size(), 1u);
    ALfloat gain = 0;
    // Asks OpenAL itself, since the stored value would not show whether the gain reached the
    // source.
    alGetSourcef(List->GetChannel()->GetSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.25f);
    List->SetVolume(0.5f);
    alGetSourcef(List->GetChannel()->GetSource(), AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

TEST_F(PlayListPlayback, SelectListPlaysTheOtherListFromItsStart)
{
    const std::string a = Song("a.ogg", 2.0), s1 = Song("s1.ogg"), s2 = Song("s2.ogg");
    List->AddList();
    List->AddSong(a, 0);
    List->AddSong(s1, 1);
    List->AddSong(s2, 1);
    ASSERT_EQ(Starts(1), (std::vector<std::string>{a}));
    // Selecting cuts off the two-second song; waiting for its end would delay the other list.
    List->SelectList(1);
    EXPECT_FALSE(List->GetChannel()->IsPlaying());
    // The third start is s1 again, so wrapping stays within the selected list.
    EXPECT_EQ(Starts(3), (std::vector<std::string>{s1, s2, s1}));
}

} // namespace
