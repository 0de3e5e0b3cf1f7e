#include "e2e/saver_fixture.h"

#include "platform/instance_lock.h"

#include <chrono>
#include <thread>

using namespace lumbra;

namespace
{
using Clock = std::chrono::steady_clock;

// How long a saver that was not dismissed must be seen still running.
constexpr auto KeepsRunning = std::chrono::milliseconds(1500);

struct InputKind {
    std::vector<std::string> Xdotool;
    bool Closes;
};

struct DismissalCase {
    const char* Name;
    bool IgnoreMouseMovement;
    // Mouse moves made at once when the first frame is seen (inside the first second).
    bool MoveEarly;
    // Input given after the first second, in order; only the last may close.
    std::vector<InputKind> Inputs;
};

const std::vector<std::string> MoveA{"mousemove", "200", "150"};
const std::vector<std::string> MoveB{"mousemove", "201", "150"};
// One pixel to the right of the last early move.
const std::vector<std::string> OnePixelOn{"mousemove", "111", "120"};

class DismissalTest : public SaverTest, public ::testing::WithParamInterface<DismissalCase>
{
};

TEST_P(DismissalTest, ClosesOnlyOnTheRightInput)
{
    const DismissalCase& c = GetParam();
    Box.WriteSettings(
        CubeSettings(Red, "IgnoreMouseMovement=" + std::to_string(c.IgnoreMouseMovement) + "\n"));
    std::unique_ptr<LumbraChild> saver;
    Clock::time_point shown;
    // The early moves prove something only inside the grace second, which
    // began before the first frame could be seen. A run where they came later
    // (a machine busy with other work) shows nothing either way, so it is
    // made again rather than judged; the moves take a few milliseconds.
    for (int attempt = 0;; ++attempt) {
        saver = StartShowMode(Red);
        ASSERT_TRUE(saver->Running());
        shown = Clock::now();
        if (!c.MoveEarly)
            break;
        ASSERT_TRUE(X->Xdotool({"mousemove", "100", "100"}));
        ASSERT_TRUE(X->Xdotool({"mousemove", "110", "120"}));
        if (Clock::now() - shown < std::chrono::milliseconds(500))
            break;
        ASSERT_LT(attempt, 4) << "the early moves never came inside the grace second";
        ASSERT_TRUE(X->Xdotool({"click", "1"}));
        ASSERT_FALSE(saver->Wait(EndSeconds).TimedOut);
        X->Xdotool({"mousemove", "0", "0"});
    }
    std::this_thread::sleep_until(shown + KeepsRunning);
    ASSERT_TRUE(saver->Running()) << "closed before any input that should close it";

    for (std::size_t i = 0; i < c.Inputs.size(); ++i) {
        const InputKind& input = c.Inputs[i];
        ASSERT_TRUE(X->Xdotool(input.Xdotool)) << "input " << i;
        if (!input.Closes) {
            std::this_thread::sleep_for(KeepsRunning);
            ASSERT_TRUE(saver->Running()) << "input " << i << " closed the saver";
            continue;
        }
        LumbraRun run = saver->Wait(EndSeconds);
        EXPECT_FALSE(run.TimedOut) << "input " << i << " did not close the saver";
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    }
    EXPECT_FALSE(saver->Running());
    // Nothing of the saver stays behind, and its lock is free again.
    EXPECT_TRUE(Box.ProcessesLeft().empty());
    ScopedEnv runtime("XDG_RUNTIME_DIR", Box.RuntimeDir());
    InstanceLock lock("Lumbra Screensaver");
    EXPECT_TRUE(lock.acquired());
}

const DismissalCase DismissalCases[] = {
    {"EarlyMoveIgnoredLaterMoveCloses", false, true, {{MoveA, true}}},
    {"OnePixelMoveCloses", false, true, {{OnePixelOn, true}}},
    {"ModifiersArrowsAndFunctionKeysDoNotCloseLetterDoes",
     false,
     false,
     {{{"key", "shift"}, false},
      {{"key", "ctrl"}, false},
      {{"key", "Left"}, false},
      {{"key", "F5"}, false},
      {{"key", "a"}, true}}},
    {"ClickCloses", false, false, {{{"click", "1"}, true}}},
    {"RightClickCloses", false, false, {{{"click", "3"}, true}}},
    {"IgnoredMovesThenClickCloses", true, true, {{MoveA, false}, {MoveB, false}, {{"click", "1"}, true}}},
    {"IgnoredMovesThenLetterCloses", true, false, {{MoveA, false}, {{"key", "x"}, true}}},
};

INSTANTIATE_TEST_SUITE_P(Input, DismissalTest, ::testing::ValuesIn(DismissalCases),
                         [](const auto& info) { return std::string(info.param.Name); });

using SecondInstanceTest = SaverTest;

TEST_F(SecondInstanceTest, SecondShowModeEndsAtOnceWithoutAWindow)
{
    Box.WriteSettings(CubeSettings(Green));
    auto first = StartShowMode(Green);
    ASSERT_TRUE(first->Running());
    const int windows = X->ViewableTopLevelWindows();
    const ScreenGrab before = X->Grab(0, 0, 8, 8);

    const auto started = Clock::now();
    auto second = Box.Start({"/s"});
    // While it lives, no further window may show up.
    int mostWindows = windows;
    while (second->Running() && Clock::now() - started < std::chrono::duration<double>(EndSeconds))
        mostWindows = std::max(mostWindows, X->ViewableTopLevelWindows());
    LumbraRun run = second->Wait(1);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Stderr, "");
    EXPECT_EQ(mostWindows, windows);
    EXPECT_EQ(X->Grab(0, 0, 8, 8).Pixels, before.Pixels);
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty());

    ASSERT_TRUE(X->Xdotool({"click", "1"}));
    EXPECT_EQ(first->Wait(EndSeconds).ExitCode, 0);
}
} // namespace
