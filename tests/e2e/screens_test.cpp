#include "e2e/saver_fixture.h"

#include "game_folder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace lumbra;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 600;

struct ScreenArea {
    const char* Name;
    int X;
};
constexpr ScreenArea LeftScreen{"LEFT", 0};
constexpr ScreenArea RightScreen{"RIGHT", ScreenWidth};

// The monitor's xrandr description: 800 x 600 pixels (211 x 158 mm) at x.
std::string MonitorGeometry(const ScreenArea& screen)
{
    return std::to_string(ScreenWidth) + "/211x" + std::to_string(ScreenHeight) + "/158+" +
           std::to_string(screen.X) + "+0";
}

// Ids of the processes whose open files include path.
std::vector<pid_t> ProcessesWithFileOpen(const std::vector<pid_t>& processes, const std::string& path)
{
    namespace fs = std::filesystem;
    std::vector<pid_t> holders;
    for (pid_t pid : processes) {
        std::error_code ec;
        for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
            std::error_code linkError;
            if (fs::read_symlink(fd.path(), linkError) == fs::path(path)) {
                holders.push_back(pid);
                break;
            }
        }
    }
    return holders;
}

} // namespace

// A private X server of one 1600 x 600 screen that RandR shows as two
// monitors side by side, LEFT (the primary) and RIGHT, each 800 x 600.
class TwoScreenTest : public SaverTest
{
protected:
    TwoScreenTest() : SaverTest(2 * ScreenWidth, ScreenHeight) {}

    void SetUp() override
    {
        SaverTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The server's own output becomes LEFT, which takes the place of the monitor it had.
        ASSERT_TRUE(X->Xrandr({"--setmonitor", LeftScreen.Name, MonitorGeometry(LeftScreen), "screen"}));
        ASSERT_TRUE(AddRightScreen());
        ASSERT_TRUE(X->Xrandr({"--output", "screen", "--primary"}));
        ASSERT_TRUE(MakeGameFolder(GameDir(), GameOptions()));
        // The audio library writes what it would play into a wave file.
        WriteTestFile(AudioConfig(), "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\nfrequency=22050\n"
                                     "[wave]\nfile=" + WavePath() + "\n");
        Box.Env["ALSOFT_DRIVERS"] = "wave";
        Box.Env["ALSOFT_CONF"] = AudioConfig();
    }

    bool AddRightScreen() { return X->Xrandr({"--setmonitor", RightScreen.Name, MonitorGeometry(RightScreen), "none"}); }
    bool RemoveRightScreen() { return X->Xrandr({"--delmonitor", RightScreen.Name}); }

    static GameFolderOptions GameOptions()
    {
        GameFolderOptions options;
        options.MusicSeconds = 8;
        return options;
    }
    std::string GameDir() const { return Box.Root() + "game/"; }
    std::string AudioConfig() const { return Box.Root() + "alsoft.conf"; }
    std::string WavePath() const { return Box.Root() + "played.wav"; }

    // The turning stone cube (type 2, the game folder's tile (1, 0) on every side)
    // over blue, with the game's music.
    void WriteSettings(const std::string& extraMain = "")
    {
        Box.WriteSettings("[Main]\nMode=1\nMode1BlockType=2\nBgColour=" + std::to_string(ColourValue(Blue)) +
                          "\nEnableBackground=0\nMinecraftDir=" + GameDir() + "\n" + extraMain +
                          "[General]\nSoundEffects=1\nMusic=1\nMusicVolume=100\n");
    }

    // Every corner of the screen shows the scene's clear colour.
    bool CornersAreBlue(const ScreenArea& screen)
    {
        const int left = screen.X + 2, right = screen.X + ScreenWidth - 3;
        for (auto [x, y] : {std::pair{left, 2}, {right, 2}, {left, ScreenHeight - 3}, {right, ScreenHeight - 3}})
            if (!NearColour(X->Pixel(x, y), Blue))
                return false;
        return true;
    }

    // The middle of the screen shows a side of the stone cube: the game folder's stone, lit or shaded.
    bool CubeInTheMiddle(const ScreenArea& screen)
    {
        const ScreenPixel centre = X->Pixel(screen.X + ScreenWidth / 2, ScreenHeight / 2);
        const Rgba stone = GameTileColour(1, 0);
        auto within = [](int seen, int tile) {
            return seen >= static_cast<int>(tile * SideFactor) - 6 && seen <= tile + 6;
        };
        return within(centre.R, stone.R) && within(centre.G, stone.G) && within(centre.B, stone.B);
    }

    bool SceneOn(const ScreenArea& screen) { return CornersAreBlue(screen) && CubeInTheMiddle(screen); }

    std::unique_ptr<LumbraChild> StartShowMode()
    {
        auto saver = Box.Start({"/s"});
        const bool shown = WaitUntil(
            [&] { return (SceneOn(LeftScreen) && SceneOn(RightScreen)) || !saver->Running(); }, StartSeconds);
        EXPECT_TRUE(shown && saver->Running()) << "not both screens show the scene; stderr: " << saver->Wait(1).Stderr;
        return saver;
    }

    // Waits until none of the sandbox's processes is left; the time that took.
    Clock::duration TimeUntilAllEnded(LumbraChild& saver)
    {
        const auto start = Clock::now();
        WaitUntil([&] { return !saver.Running() && Box.ProcessesLeft().empty(); }, EndSeconds);
        return Clock::now() - start;
    }
};

TEST_F(TwoScreenTest, ShowModeDrawsOnBothScreensWithOneMusicStreamAndAKeyEndsBoth)
{
    WriteSettings();
    auto saver = StartShowMode();
    ASSERT_TRUE(saver->Running());
    // Our scene, and one more process for the other screen.
    EXPECT_EQ(Box.ProcessesLeft().size(), 2u);

    // Both keep drawing: the turning cubes change each half.
    const ScreenGrab left = X->Grab(LeftScreen.X, 0, ScreenWidth, ScreenHeight);
    const ScreenGrab right = X->Grab(RightScreen.X, 0, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(WaitUntil([&] { return X->Grab(LeftScreen.X, 0, ScreenWidth, ScreenHeight).Pixels != left.Pixels; }, 10));
    EXPECT_TRUE(WaitUntil([&] { return X->Grab(RightScreen.X, 0, ScreenWidth, ScreenHeight).Pixels != right.Pixels; }, 10));

    // One stream: a single one of our processes has the sound output open.
    EXPECT_EQ(ProcessesWithFileOpen(Box.ProcessesLeft(), WavePath()).size(), 1u);
    std::this_thread::sleep_for(std::chrono::seconds(2));

    ASSERT_TRUE(X->Xdotool({"key", "a"}));
    const auto ending = TimeUntilAllEnded(*saver);
    LumbraRun run = saver->Wait(1);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(Box.ProcessesLeft().empty()) << "still running after " << EndSeconds << " s";
    // How long the end took is for the reader (about 0.1 s on a desktop); a bound here would
    // test the machine's load, not the saver.
    RecordProperty("MillisecondsUntilAllEnded",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(ending).count()));
    // The song was heard, from the one stream.
    EXPECT_GT(LoudestSample(ReadTestFile(WavePath())), 1000);
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty()) << "a problem was logged";
}

struct OtherScreenInput {
    const char* Name;
    std::string ExtraSettings;
    std::vector<std::vector<std::string>> Xdotool;
};

void PrintTo(const OtherScreenInput& input, std::ostream* out) { *out << input.Name; }

class OtherScreenInputTest : public TwoScreenTest, public ::testing::WithParamInterface<OtherScreenInput>
{
};

TEST_P(OtherScreenInputTest, EndsBothScreens)
{
    const OtherScreenInput& c = GetParam();
    WriteSettings(c.ExtraSettings);
    auto saver = StartShowMode();
    ASSERT_TRUE(saver->Running());
    // Past the grace second of the saver's start.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(saver->Running());

    for (const auto& command : c.Xdotool)
        ASSERT_TRUE(X->Xdotool(command));
    TimeUntilAllEnded(*saver);
    EXPECT_FALSE(saver->Running()) << "the input on the right screen did not end the saver";
    EXPECT_TRUE(Box.ProcessesLeft().empty());
    EXPECT_EQ(saver->Wait(1).ExitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, OtherScreenInputTest,
    ::testing::Values(OtherScreenInput{"MouseMovement", "", {{"mousemove", "1200", "300"}, {"mousemove", "1220", "320"}}},
                      // With movement ignored, only the click ends it.
                      OtherScreenInput{"Click", "IgnoreMouseMovement=1\n", {{"mousemove", "1200", "300"}, {"click", "1"}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TwoScreenTest, AScreenRemovedWhileRunningIsReleasedAndOneAddedIsCovered)
{
    WriteSettings();
    auto saver = StartShowMode();
    ASSERT_TRUE(saver->Running());
    ASSERT_EQ(Box.ProcessesLeft().size(), 2u);

    ASSERT_TRUE(RemoveRightScreen());
    // The right screen's process ends; the saver goes on drawing on the left.
    EXPECT_TRUE(WaitUntil([&] { return Box.ProcessesLeft().size() == 1u; }, EndSeconds))
        << Box.ProcessesLeft().size() << " processes";
    EXPECT_TRUE(saver->Running());
    EXPECT_TRUE(WaitUntil([&] { return !CornersAreBlue(RightScreen); }, 5)) << "the right half is still covered";
    EXPECT_TRUE(SceneOn(LeftScreen));
    const ScreenGrab left = X->Grab(LeftScreen.X, 0, ScreenWidth, ScreenHeight);
    EXPECT_TRUE(WaitUntil([&] { return X->Grab(LeftScreen.X, 0, ScreenWidth, ScreenHeight).Pixels != left.Pixels; }, 10));

    // Back again: covered again, by a new process.
    ASSERT_TRUE(AddRightScreen());
    EXPECT_TRUE(WaitUntil([&] { return SceneOn(RightScreen); }, StartSeconds)) << "the right screen is not covered again";
    EXPECT_EQ(Box.ProcessesLeft().size(), 2u);

    ASSERT_TRUE(X->Xdotool({"key", "a"}));
    TimeUntilAllEnded(*saver);
    EXPECT_TRUE(Box.ProcessesLeft().empty());
    EXPECT_EQ(saver->Wait(1).ExitCode, 0);
}

TEST_F(TwoScreenTest, ASceneProcessEndsWhenTheSaverIsKilled)
{
    WriteSettings();
    auto saver = StartShowMode();
    ASSERT_TRUE(saver->Running());
    ASSERT_EQ(Box.ProcessesLeft().size(), 2u);
    kill(saver->Pid(), SIGKILL);
    saver->Wait(EndSeconds);
    EXPECT_TRUE(WaitUntil([&] { return Box.ProcessesLeft().empty(); }, EndSeconds))
        << Box.ProcessesLeft().size() << " processes left";
}
