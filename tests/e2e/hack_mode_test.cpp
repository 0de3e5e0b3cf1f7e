/*
 * Runs the saver inside windows made by the test and judges it from outside, by pixels on the
 * screen, exit status, recorded sound and frame times. Apart from the test of an unknown option,
 * each test writes its settings, starts the saver, waits until a picture shows or the process has
 * ended, and then ends it with a signal that must give status 0. Settings and environment have to
 * be in place before the start, because a child gets its environment when it is spawned.
 */
#include "e2e/saver_fixture.h"

#include "game_folder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{
std::string Hex(std::uint64_t id)
{
    // std::hex writes bare digits, so the prefix is added by hand: 255 becomes 0xff.
    std::ostringstream text;
    text << "0x" << std::hex << id;
    return text.str();
}

// How long after its first frame a hack that plays music is listened to; a
// silent one is given as long before it counts as silent.
constexpr auto MusicHeardWithin = std::chrono::seconds(3);

// The steady clock's readings, in microseconds, that the frame-times probe wrote.
std::vector<long long> FrameTimes(const std::string& path)
{
    std::vector<long long> times;
    std::istringstream lines(ReadTestFile(path));
    for (long long time = 0; lines >> time;)
        times.push_back(time);
    return times;
}

// Adds window checks, a clean end by signal and sound recording to the saver fixture. For recorded
// sound, UseMusic comes first, then SoundTo before each start that needs a file of its own.
class HackModeTest : public SaverTest
{
protected:
    // Every pixel near the window's corners shows colour.
    bool WindowCornersAre(int x, int y, int width, int height, ScreenPixel colour)
    {
        // The points lie two pixels inside the edges: a 400 by 300 window at (20, 10) is read at
        // (22, 12), (417, 12), (22, 307) and (417, 307).
        for (auto [cx, cy] : {std::pair{x + 2, y + 2}, {x + width - 3, y + 2}, {x + 2, y + height - 3},
                              {x + width - 3, y + height - 3}})
            if (!NearColour(X->Pixel(cx, cy), colour))
                return false;
        return true;
    }

    // Waits for the process's end after a signal, with status 0.
    void ExpectCleanEnd(LumbraChild& saver, int signal)
    {
        ASSERT_EQ(kill(saver.Pid(), signal), 0);
        // Wait kills a process that outlasts EndSeconds, so a hang fails the test without blocking
        // it.
        LumbraRun run = saver.Wait(EndSeconds);
        EXPECT_FALSE(run.TimedOut) << "signal " << signal << " did not end it";
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    }

    // A game folder with music, and the audio library writing each process's sound to its own file.
    void UseMusic()
    {
        GameFolderOptions game;
        game.MusicSeconds = 8;
        ASSERT_TRUE(MakeGameFolder(Box.Root() + "game/", game));
        Box.WriteSettings("[Main]\nMode=1\nBgColour=" + std::to_string(ColourValue(Red)) +
                          "\nEnableBackground=0\nMinecraftDir=" + Box.Root() +
                          "game/\n[General]\nSoundEffects=1\nMusic=1\nMusicVolume=100\n");
        Box.Env["ALSOFT_DRIVERS"] = "wave";
    }
    // Sets the sound file of the processes started next.
    std::string SoundTo(const std::string& name)
    {
        const std::string config = Box.Root() + name + ".conf", wave = Box.Root() + name + ".wav";
        // The loudness limits in the tests, 1000 and 100, are meant for samples of this type,
        // which reach 32767 at most.
        WriteTestFile(config, "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\nfrequency=22050\n"
                              "[wave]\nfile=" + wave + "\n");
        // A process that is already running keeps the file it was started with; only later starts
        // see the change.
        Box.Env["ALSOFT_CONF"] = config;
        return wave;
    }
};

TEST_F(HackModeTest, DrawsIntoTheHostWindowFillingItFollowingItsSizeAndLeavesInputAlone)
{
    Box.WriteSettings(CubeSettings(Red));
    // The window starts out green and the scene clears to red, so red corners show that the saver
    // has drawn.
    const std::uint64_t host = X->CreateWindow(20, 10, 400, 300, Green);
    auto saver = Box.Start({"--window-id", Hex(host)});
    // The wait also stops when the process has ended, so a failed start is reported at once with
    // its error output and does not use up StartSeconds.
    ASSERT_TRUE(WaitUntil([&] { return WindowCornersAre(20, 10, 400, 300, Red) || !saver->Running(); },
                          StartSeconds))
        << saver->Wait(1).Stderr;
    ASSERT_TRUE(saver->Running());
    // The window's last pixel is (419, 309), so this point belongs to the root window.
    EXPECT_TRUE(NearColour(X->Pixel(500, 400), Black)) << "drawn outside the host's window";

    // The host owns input: clicks, keys and movement never end a hack.
    ASSERT_TRUE(X->Xdotool({"mousemove", "100", "100"}));
    ASSERT_TRUE(X->Xdotool({"click", "1"}));
    ASSERT_TRUE(X->Xdotool({"key", "a"}));
    ASSERT_TRUE(X->Xdotool({"mousemove", "300", "200"}));
    // Gives the saver time to react to the events; asked at once, it could still be running
    // although it was about to end.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(saver->Running()) << "input ended the hack";

    // The far corner that is read moves from (417, 307) to (617, 467), which turns red only if the
    // saver follows the new size.
    X->ResizeWindow(host, 600, 460);
    EXPECT_TRUE(WaitUntil([&] { return WindowCornersAre(20, 10, 600, 460, Red); }, EndSeconds))
        << "the grown window is not filled";
    ExpectCleanEnd(*saver, SIGTERM);
    EXPECT_TRUE(Box.ProcessesLeft().empty());
}

TEST_F(HackModeTest, TheHostsWindowInTheEnvironmentWinsOverTheRootWindow)
{
    Box.WriteSettings(CubeSettings(Red));
    const std::uint64_t host = X->CreateWindow(100, 100, 400, 300, Green);
    // The same id is given in decimal and in hexadecimal, and both forms have to be understood.
    for (const std::string& id : {std::to_string(host), Hex(host)}) {
        SCOPED_TRACE(id);
        Box.Env["XSCREENSAVER_WINDOW"] = id;
        auto saver = Box.Start({"-root"});
        ASSERT_TRUE(WaitUntil([&] { return WindowCornersAre(100, 100, 400, 300, Red) || !saver->Running(); },
                              StartSeconds))
            << saver->Wait(1).Stderr;
        // The host window begins at (100, 100), so (20, 20) still shows the root window.
        EXPECT_TRUE(NearColour(X->Pixel(20, 20), Black)) << "the root window was drawn on";
        ExpectCleanEnd(*saver, SIGTERM);
    }
}

TEST_F(HackModeTest, TheRootWindowIsFilledWithoutAHostWindow)
{
    Box.WriteSettings(CubeSettings(Red));
    auto saver = Box.Start({"--root", "--delay", "50000", "--fps"});
    ASSERT_TRUE(WaitUntil([&] { return CornersAre(Red) || !saver->Running(); }, StartSeconds))
        << saver->Wait(1).Stderr;
    // The other tests end the saver with SIGTERM; SIGINT has to end it just as cleanly.
    ExpectCleanEnd(*saver, SIGINT);
}

// --delay sets the time from one frame to the next: frames never come sooner,
// and not much later while drawing a small window takes little time.
TEST_F(HackModeTest, FramesFollowTheDelay)
{
    Box.WriteSettings(CubeSettings(Red));
    Box.Executable = BuildDir() + "/tests/e2e/lumbra_frame_times_probe";
    const std::uint64_t host = X->CreateWindow(20, 10, 200, 150, Green);
    constexpr std::size_t Intervals = 10;
    // Far apart, so that neither passes for the other nor for the display's rate.
    for (const long long delay : {40000LL, 250000LL}) {
        SCOPED_TRACE(delay);
        // Each delay has its own file, so the second turn does not count the readings of the
        // first.
        const std::string path = Box.Root() + "frames-" + std::to_string(delay) + ".txt";
        Box.Env["LUMBRA_PROBE_FRAME_TIMES"] = path;
        auto saver = Box.Start({"--window-id", Hex(host), "--delay", std::to_string(delay)});
        ASSERT_TRUE(WaitUntil([&] { return WindowCornersAre(20, 10, 200, 150, Red) || !saver->Running(); },
                              StartSeconds))
            << saver->Wait(1).Stderr;
        // Frames counted from the first one seen, past the start-up's readings.
        const std::size_t drawn = FrameTimes(path).size();
        // Ten intervals need a reading at index drawn + 10, hence more than drawn + 10 readings.
        // The time limit grows with the delay: ten intervals of 250000 microseconds add 2.5
        // seconds.
        ASSERT_TRUE(WaitUntil([&] { return FrameTimes(path).size() > drawn + Intervals || !saver->Running(); },
                              EndSeconds + Intervals * delay / 1e6))
            << "too few frames";
        ExpectCleanEnd(*saver, SIGTERM);
        // Read again once the process has ended, when the file no longer grows.
        const std::vector<long long> times = FrameTimes(path);
        ASSERT_GT(times.size(), drawn + Intervals);
        std::vector<long long> intervals;
        // The first interval runs from times[drawn] to times[drawn + 1], both taken after the
        // picture was seen.
        for (std::size_t i = drawn + 1; i <= drawn + Intervals; ++i)
            intervals.push_back(times[i] - times[i - 1]);
        // Only the middle value is needed, so a partial sort will do: the element at index 5 of
        // the ten lands in its sorted place. A few slow frames on a busy machine do not move it
        // much, as they would an average.
        std::nth_element(intervals.begin(), intervals.begin() + Intervals / 2, intervals.end());
        const long long median = intervals[Intervals / 2];
        // A delay of 40000 allows 36000 to 240000, and one of 250000 allows 225000 to 450000. A
        // saver that kept to either delay regardless of the option would therefore fail the other
        // turn.
        EXPECT_GE(median, delay * 9 / 10) << "frames come sooner than the delay";
        EXPECT_LE(median, delay + 200000) << "frames come much later than the delay";
    }
}

TEST_F(HackModeTest, SeveralProcessesAllDrawAndOnlyOnePlaysMusic)
{
    UseMusic();
    const std::uint64_t left = X->CreateWindow(0, 0, 330, 240, Green);
    // The left window ends at row 239 and this one starts at row 240, so neither hides a corner of
    // the other.
    const std::uint64_t right = X->CreateWindow(310, 240, 330, 240, Blue);
    const std::string firstWave = SoundTo("first");
    auto first = Box.Start({"--window-id", Hex(left)});
    const std::string secondWave = SoundTo("second");
    auto second = Box.Start({"--window-id", std::to_string(right)});
    ASSERT_TRUE(WaitUntil(
        [&] {
            return (WindowCornersAre(0, 0, 330, 240, Red) && WindowCornersAre(310, 240, 330, 240, Red)) ||
                   !first->Running() || !second->Running();
        },
        StartSeconds))
        << first->Wait(1).Stderr << second->Wait(1).Stderr;
    std::this_thread::sleep_for(MusicHeardWithin);
    // Both processes end before their sound files are read, so neither file is still being
    // written.
    ExpectCleanEnd(*first, SIGTERM);
    ExpectCleanEnd(*second, SIGTERM);
    EXPECT_TRUE(Box.ProcessesLeft().empty());

    const int firstLoudest = LoudestSample(ReadTestFile(firstWave));
    const int secondLoudest = LoudestSample(ReadTestFile(secondWave));
    // Two truth values differ when exactly one process was loud: both playing fails, and so does
    // neither. Which of the two plays is left open.
    EXPECT_TRUE((firstLoudest > 1000) != (secondLoudest > 1000))
        << "loudest samples: " << firstLoudest << " and " << secondLoudest;
}

TEST_F(HackModeTest, ASmallWindowIsASettingsPreviewWithoutMusic)
{
    UseMusic();
    const std::string wave = SoundTo("preview");
    const std::uint64_t host = X->CreateWindow(50, 50, 200, 150, Green);
    auto saver = Box.Start({"--window-id", Hex(host)});
    ASSERT_TRUE(WaitUntil([&] { return WindowCornersAre(50, 50, 200, 150, Red) || !saver->Running(); },
                          StartSeconds))
        << saver->Wait(1).Stderr;
    // As long as a full-size run is given to be heard.
    std::this_thread::sleep_for(MusicHeardWithin);
    ExpectCleanEnd(*saver, SIGTERM);
    // This limit is a tenth of the level at which the test with two processes counts one as
    // playing.
    EXPECT_LT(LoudestSample(ReadTestFile(wave)), 100) << "the preview played music";
}

TEST_F(HackModeTest, AnUnknownOptionIsReportedAndEndsTheRun)
{
    LumbraRun run = Box.Run({"--root", "--sparkle"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Stderr.find("unknown option: --sparkle"), std::string::npos) << run.Stderr;
}

// Each argument that the XScreenSaver description can pass starts the saver.
TEST_F(HackModeTest, RunsWithEveryArgumentOfTheHostDescription)
{
    const std::string xml = ReadTestFile(std::string(LUMBRA_SOURCE_DIR) + "/packaging/lumbra.xml");
    Box.WriteSettings(CubeSettings(Red));
    ASSERT_TRUE(MakeGameFolder(Box.Root() + "game/"));
    const std::uint64_t host = X->CreateWindow(0, 0, 640, 480, Green);
    // The raw string needs its delimiter re because the pattern itself contains a bracket followed
    // by a quote, which would end a plain one. Group 2 is the text between the attribute's quotes.
    const std::regex attribute(R"re((arg|arg-set|arg-unset)="([^"]*)")re");
    int runs = 0;
    // The iterator points into xml, which therefore has to stay unchanged throughout the loop.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), attribute); it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[2];
        SCOPED_TRACE(text);
        ++runs;
        // A percent sign stands for the value the user picks. An argument that mentions a folder
        // gets the game folder, and another gets a number: "--delay %" would become "--delay
        // 20000".
        if (const std::size_t percent = text.find('%'); percent != std::string::npos)
            text.replace(percent, 1, text.find("folder") != std::string::npos ? Box.Root() + "game/" : "20000");
        std::vector<std::string> arguments = {"--window-id", Hex(host)};
        // An option and its value share one attribute but must reach the saver as two arguments.
        // Splitting at white space requires that the sandbox's path has none.
        std::istringstream words(text);
        for (std::string word; words >> word;)
            arguments.push_back(word);
        auto saver = Box.Start(arguments);
        // Any picture drawn over the host window's green shows the saver runs.
        ASSERT_TRUE(WaitUntil([&] { return !NearColour(X->Pixel(2, 2), Green) || !saver->Running(); },
                              StartSeconds));
        // The wait above also succeeds when the process has ended, so this check tells a picture
        // from an early exit.
        ASSERT_TRUE(saver->Running()) << saver->Wait(1).Stderr;
        ExpectCleanEnd(*saver, SIGTERM);
        // The host window shows its own background again before the next run.
        ASSERT_TRUE(WaitUntil([&] { return NearColour(X->Pixel(2, 2), Green); }, EndSeconds));
    }
    // Without a match the loop would check nothing and the test would still pass, so a least
    // number of runs is required.
    EXPECT_GT(runs, 5) << "the description's options were not found";
}
} // namespace
