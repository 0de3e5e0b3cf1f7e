/*
 * Runs TSoundThread for real and checks its life: the start, songs added from the test's own
 * thread, and the end by Shutdown, Quit or an error on the sound thread. Playing goes on
 * elsewhere, so the tests poll with time limits and give WaitUntil an empty step, as the thread
 * does its own refilling. An error ends the thread and is kept as its FailureMessage, while the
 * lists go on taking operations until Shutdown. The last test measures both ways of waiting of
 * MusicPause.
 */
#include "audio/music_pause.h"
#include "audio/sound_thread.h"

#include "audio_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

class SoundThreadTest : public ::testing::Test
{
protected:
    void SetUp() override { UseWaveOutput(); }

    std::string Song(const std::string& name, double seconds)
    {
        const std::string path = Songs / name;
        WriteToneOgg(path, 22050, {440.0}, seconds);
        return path;
    }

    // Counts a missing list or channel as not playing, so it can be polled before the thread has
    // set them up.
    static bool ChannelPlays(TSoundThread& thread)
    {
        TPlayList* list = thread.GetPlayList();
        TSSChannel* channel = list ? list->GetChannel() : nullptr;
        return channel && channel->GetPlaying();
    }

    TempDir Songs;
};

TEST_F(SoundThreadTest, PlaysTheListAndEndsOnShutdown)
{
    TSoundThread thread(7);
    ASSERT_TRUE(thread.WaitUntilStarted(5000));
    ASSERT_NE(thread.GetSoundSystem(), nullptr);
    EXPECT_EQ(thread.GetSoundSystem()->ChannelCount(), 15);
    thread.AddSong(Song("a.ogg", 2.0), 0);
    EXPECT_TRUE(WaitUntil([&] { return ChannelPlays(thread); }, [] {}, 5000));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_GT(thread.PassCount(), 0u);

    // Clearing the list through the thread stops the song at once.
    thread.ClearList(0);
    EXPECT_FALSE(thread.GetPlayList()->GetChannel()->IsPlaying());
    // After this the getters return null, so a list or system pointer fetched earlier must not be
    // used any more.
    thread.Shutdown();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.GetPlayList(), nullptr);
    EXPECT_EQ(thread.GetSoundSystem(), nullptr);
    EXPECT_EQ(thread.FailureMessage(), "");
    thread.Shutdown(); // a second time does nothing
}

TEST_F(SoundThreadTest, QuitRightAfterTheStartStillEndsTheThread)
{
    // The Quit may come before the thread has run at all; it must not be lost.
    for (int i = 0; i < 20; ++i) {
        TSoundThread thread(static_cast<std::uint32_t>(i), 1);
        thread.Quit();
        // No time limit is given here, so a lost Quit would show up as a hanging test.
        thread.WaitFor();
        EXPECT_FALSE(thread.IsRunning());
    }
}

TEST_F(SoundThreadTest, StreamErrorEndsTheMusicButNotTheLists)
{
    // A song with a few damaged bytes early in its audio: the decoder
    // reports a hole in the data while the first chunks are decoded.
    const std::string damaged = Song("damaged.ogg", 20.0);
    std::string bytes = ReadTestFile(damaged);
    // Makes sure the damage fits: for 10001 bytes it covers offsets 3000 to 3019.
    ASSERT_GT(bytes.size(), 10000u);
    for (std::size_t i = bytes.size() * 3 / 10; i < bytes.size() * 3 / 10 + 20; ++i)
        bytes[i] = static_cast<char>(0x5A);
    WriteTestFile(damaged, bytes);

    TSoundThread thread(3);
    ASSERT_TRUE(thread.WaitUntilStarted(5000));
    thread.AddSong(damaged, 0);
    // Nobody calls Quit here; the thread has to end by itself because of the error.
    ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }, [] {}, 10000));
    EXPECT_EQ(thread.FailureMessage().rfind("Stream Error: -", 0), 0u) << thread.FailureMessage();

    // The operations still reach the lists; nothing plays any more.
    thread.AddList();
    // List 0 is there from the start, so the added one has index 1 and the count becomes 2.
    thread.AddSong(Song("b.ogg", 0.5), 1);
    thread.SelectList(1);
    TPlayList* list = thread.GetPlayList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListCount(), 2);
    EXPECT_EQ(list->GetCurrentList(), 1);
    thread.Shutdown();
}

TEST(SoundThreadWithoutDevice, ListsWorkAndNothingPlays)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 1 means the thread didn't report its start in time, which it must do even without
    // a device; 2 means the lists or the final state are wrong. The failure message goes to stderr
    // for the pattern to match.
    EXPECT_EXIT(
        {
            UseNoOutput();
            int code = 0;
            {
                TSoundThread thread(5);
                if (!thread.WaitUntilStarted(5000))
                    code = 1;
                WaitUntil([&] { return !thread.IsRunning(); }, [] {}, 5000);
                std::fprintf(stderr, "%s\n", thread.FailureMessage().c_str());
                thread.AddSong("/nowhere/a.ogg", 0);
                thread.SetShuffle(true);
                thread.ShuffleList(0);
                thread.SetVolume(0.5f);
                thread.SetStopped(false);
                TPlayList* list = thread.GetPlayList();
                if (!list || list->GetList(0).size() != 1 || thread.GetSoundSystem() || thread.IsRunning())
                    code = 2;
            } // the destructor quits, waits and frees
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "SSoundSystem Error: [0-9]+");
}

TEST(MusicPauseTest, WaitsAtLeastTheLengthInBothModes)
{
    for (bool busy : {true, false}) {
        SCOPED_TRACE(busy);
        MusicPause pause;
        pause.busyWait = busy;
        pause.milliseconds = 3;
        const auto start = std::chrono::steady_clock::now();
        pause.wait();
        // Only the lower bound is checked, since the scheduler may make a wait longer. The steady
        // clock can't be set back in between.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
    }
}

} // namespace
