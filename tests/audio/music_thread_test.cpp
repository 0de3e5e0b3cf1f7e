/*
 * Runs real music threads against a wave-file output, or against no output at all, and checks
 * starting, playing, failing and ending. A thread owns its sound system and play list: both can be
 * reached once waitUntilStarted succeeds and are gone after shutdown. A thread that ended through
 * an error still keeps its lists, so the list operations go on working. Since playing happens on
 * the other thread, the tests wait for a state with a time limit instead of expecting it at once.
 */
#include "audio/music_pause.h"
#include "audio/music_thread.h"

#include "audio_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace lumbra;

namespace
{

class MusicThreadTest : public ::testing::Test
{
protected:
    // Comes before any thread is made, because the thread opens the output when it starts.
    void SetUp() override { UseWaveOutput(); }

    std::string SongFile(const std::string& name, double seconds)
    {
        const std::string path = Songs / name;
        WriteToneOgg(path, 22050, {440.0}, seconds);
        return path;
    }

    // The play list is null after shutdown, so it is checked before it is asked.
    static bool ChannelPlays(MusicThread& thread)
    {
        Playlist* list = thread.playlist();
        return list && list->playing();
    }

    TempDir Songs;
};

TEST_F(MusicThreadTest, PlaysTheListAndEndsOnShutdown)
{
    MusicThread thread(7);
    ASSERT_TRUE(thread.waitUntilStarted(5000));
    ASSERT_NE(thread.soundSystem(), nullptr);
    EXPECT_EQ(thread.soundSystem()->channelCount(), 15);
    // Two seconds long, so the song is still playing when the list is cleared.
    thread.addSong(SongFile("a.ogg", 2.0), 0);
    EXPECT_TRUE(WaitUntil([&] { return ChannelPlays(thread); }, [] {}, 5000));
    EXPECT_TRUE(thread.isRunning());
    EXPECT_GT(thread.passCount(), 0u);

    // Clearing the list through the thread stops the song at once.
    thread.clearList(0);
    EXPECT_FALSE(thread.playlist()->channel()->isPlaying());
    thread.shutdown();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.playlist(), nullptr);
    EXPECT_EQ(thread.soundSystem(), nullptr);
    EXPECT_EQ(thread.failureMessage(), "");
    thread.shutdown(); // a second time does nothing
}

TEST_F(MusicThreadTest, QuitRightAfterTheStartStillEndsTheThread)
{
    // The Quit may come before the thread has run at all; it must not be lost.
    for (int i = 0; i < 20; ++i) {
        // Twenty rounds, because whether Quit arrives before or after the thread's first step
        // differs from run to run.
        MusicThread thread(static_cast<std::uint32_t>(i), 1);
        thread.quit();
        thread.waitFor();
        EXPECT_FALSE(thread.isRunning());
    }
}

TEST_F(MusicThreadTest, StreamErrorEndsTheMusicButNotTheLists)
{
    // A song with a few damaged bytes early in its audio: the decoder
    // reports a hole in the data while the first chunks are decoded.
    const std::string damaged = SongFile("damaged.ogg", 20.0);
    std::string bytes = ReadTestFile(damaged);
    ASSERT_GT(bytes.size(), 10000u);
    // Damages 20 bytes starting at three tenths of the file: for 100000 bytes these are 30000 to
    // 30019. The size check above keeps the range inside the file.
    for (std::size_t i = bytes.size() * 3 / 10; i < bytes.size() * 3 / 10 + 20; ++i)
        bytes[i] = static_cast<char>(0x5A);
    WriteTestFile(damaged, bytes);

    MusicThread thread(3);
    ASSERT_TRUE(thread.waitUntilStarted(5000));
    thread.addSong(damaged, 0);
    ASSERT_TRUE(WaitUntil([&] { return !thread.isRunning(); }, [] {}, 10000));
    // rfind with position 0 looks only at the beginning, so 0 means the message starts with this
    // text.
    EXPECT_EQ(thread.failureMessage().rfind("Stream Error: -", 0), 0u) << thread.failureMessage();

    // The operations still reach the lists; nothing plays any more.
    thread.addList();
    thread.addSong(SongFile("b.ogg", 0.5), 1);
    thread.selectList(1);
    // Only shutdown takes the play list away; the end of the thread alone does not.
    Playlist* list = thread.playlist();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->listCount(), 2);
    EXPECT_EQ(list->currentList(), 1);
    thread.shutdown();
}

TEST(MusicThreadWithoutDevice, ListsWorkAndNothingPlays)
{
    // The block runs in a child process, so choosing no output does not reach other tests. The
    // "threadsafe" style starts the program afresh for it, which matters because the block creates
    // a thread. Exit code 1 means the thread never reported its start, 2 that the lists or the
    // thread were in the wrong state. The inner braces make the destructor run before _Exit, which
    // would skip it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UseNoOutput();
            int code = 0;
            {
                MusicThread thread(5);
                if (!thread.waitUntilStarted(5000))
                    code = 1;
                WaitUntil([&] { return !thread.isRunning(); }, [] {}, 5000);
                std::fprintf(stderr, "%s\n", thread.failureMessage().c_str());
                thread.addSong("/nowhere/a.ogg", 0);
                thread.setShuffle(true);
                thread.shuffleList(0);
                thread.setVolume(0.5f);
                thread.setStopped(false);
                Playlist* list = thread.playlist();
                if (!list || list->list(0).size() != 1 || thread.soundSystem() || thread.isRunning())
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
        // Only the lower limit is checked, as the system may wake a sleeping thread late.
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3));
    }
}

} // namespace
