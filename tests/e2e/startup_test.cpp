/*
 * Runs the real program in a sandbox with chosen arguments and judges each start by exit status,
 * captured output and the error logs left behind. The fixture holds one sandbox. A test may first
 * change the environment that the child gets or plant log files, then runs the program and
 * compares the results. Between them the tests separate starts that fail with a log, starts that
 * end quietly and switches that only print.
 */
#include "e2e/lumbra_process.h"
#include "platform/instance_lock.h"
#include "support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

using namespace lumbra;

namespace {
// Gives the local date as two digits each for year, month and day, joined by underscores. That is
// eight characters and the terminator, so the buffer of 16 is large enough.
std::string TodayPrefix()
{
    std::time_t now = std::time(nullptr);
    char text[16];
    std::strftime(text, sizeof text, "%y_%m_%d", std::localtime(&now));
    return text;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running.
        if (!HaveDisplay())
            GTEST_SKIP() << "needs an X display";
    }
    // GoogleTest builds a new fixture for each test, so environment changes and logs in one
    // sandbox do not reach the next test.
    LumbraSandbox Box;
};

TEST_F(StartupTest, BadPreviewHandleIsAFatalStartupErrorWithALog)
{
    LumbraRun run = Box.Run({"/p", "abc"});
    ASSERT_FALSE(run.TimedOut);
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_NE(run.Stderr.find("Startup - 'abc' is not a valid integer value"), std::string::npos) << run.Stderr;

    std::string name = TodayPrefix() + "_SSLUMBRAErrorLog_0000.txt";
    std::string log = ReadTestFile(Box.ErrorLogDir() + name);
    ASSERT_FALSE(log.empty()) << "no " << name;
    // Compared byte for byte, line ends included. The error text keeps the argument as typed,
    // while Params shows it in capitals; ParamCount leaves out the program name.
    const std::string head = "General Info\r\n"
                             "------------\r\n"
                             "Application            : Lumbra Screensaver\r\n"
                             "Version                : 1.14\r\n"
                             "\r\n"
                             "ErrorText              : Startup - 'abc' is not a valid integer value\r\n"
                             "\r\n"
                             "Params                 : /P ABC\r\n"
                             "ParamCount             : 2\r\n"
                             "\r\n"
                             "Windows Info\r\n"
                             "------------\r\n";
    // A log shorter than head gives a shorter substring, which fails the comparison instead of
    // throwing.
    EXPECT_EQ(log.substr(0, head.size()), head);
    EXPECT_NE(log.find("Hardware Info\r\n-------------\r\n"), std::string::npos);
    EXPECT_NE(log.find("Physical Memory        : "), std::string::npos);

    // The same failure again on the same day must take the next counter, 0001, and leave the first
    // log in place.
    Box.Run({"/p", "abc"});
    EXPECT_EQ(ListFiles(Box.ErrorLogDir()),
              (std::vector<std::string>{name, TodayPrefix() + "_SSLUMBRAErrorLog_0001.txt"}));
}

TEST_F(StartupTest, LogsGoToTheStateFolderWhichKeepsTheNewestFifty)
{
    const std::string folder = Box.Root() + "state/lumbra/errorlogs/";
    Box.Env["XDG_STATE_HOME"] = Box.Root() + "state";
    // Today's logs 0000 to 0054, as 55 earlier starts of the day left them.
    const auto logName = [](int n) {
        std::string counter = std::to_string(n);
        // Pads to four digits: 6 gets three zeros and becomes 0006. The min keeps the unsigned
        // subtraction from wrapping when a number has more than four digits.
        counter.insert(0, 4 - std::min<std::size_t>(counter.size(), 4), '0');
        return TodayPrefix() + "_SSLUMBRAErrorLog_" + counter + ".txt";
    };
    for (int n = 0; n < 55; ++n)
        WriteTestFile(folder + logName(n), "old");
    LumbraRun run = Box.Run({"/p", "abc"});
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Stderr.find("The error log was written to  " + folder + logName(55) + "\n"),
              std::string::npos)
        << run.Stderr;
    const std::vector<std::string> files = ListFiles(folder);
    // 55 old logs and the new one make 56, so the six oldest, 0000 to 0005, must go. That leaves
    // 0006 to 0055.
    ASSERT_EQ(files.size(), 50u);
    EXPECT_EQ(files.front(), logName(6));
    EXPECT_EQ(files.back(), logName(55));
    // With XDG_STATE_HOME set, the usual log folder must not even be created.
    EXPECT_FALSE(std::filesystem::exists(Box.ErrorLogDir()));
}

TEST_F(StartupTest, SecondInstanceEndsSilentlyInAnyMode)
{
    // The lock is taken in the test process itself, so the variable must be set here before the
    // lock is made. Reverse destruction releases the lock before the variable is restored.
    ScopedEnv runtime("XDG_RUNTIME_DIR", Box.RuntimeDir());
    InstanceLock held("Lumbra Screensaver");
    ASSERT_TRUE(held.acquired());
    // The bad handle "abc" is a fatal error in the first test. Here it must end with 0 and no
    // output, so the lock has to be checked before that error is reported.
    for (auto args : std::vector<std::vector<std::string>>{{"/p", "abc"}, {"/s"}, {"/c"}, {}}) {
        LumbraRun run = Box.Run(args, 10);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_EQ(run.Stderr, "");
    }
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty());
}

TEST_F(StartupTest, PreviewWithoutAUsableHostEndsAtOnce)
{
    // No handle, zero and two numbers, one in the colon form. Unlike "abc" these are no startup
    // errors, so the status is 0.
    for (auto args : std::vector<std::vector<std::string>>{{"/p"}, {"/p", "0"}, {"/p", "123456789"}, {"/p:4711"}}) {
        LumbraRun run = Box.Run(args, 20);
        EXPECT_FALSE(run.TimedOut) << args[0];
        EXPECT_EQ(run.ExitCode, 0) << args[0];
    }
    // The host's preview keeps no error log.
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty());
}
} // namespace

namespace {
TEST_F(StartupTest, InformationSwitchesPrintAndOpenNoWindow)
{
    // Without a display any window would fail: these must not need one.
    Box.Unset.push_back("DISPLAY");
    for (const char* help : {"--help", "-h"}) {
        LumbraRun run = Box.Run({help}, 10);
        ASSERT_FALSE(run.TimedOut) << help;
        EXPECT_EQ(run.ExitCode, 0) << help;
        EXPECT_NE(run.Stdout.find("Usage: lumbra"), std::string::npos) << help << ": " << run.Stdout;
        // The help must name the paths in force for this run, which lie in the sandbox.
        EXPECT_NE(run.Stdout.find(Box.DataDir() + "SSConfig.cfg"), std::string::npos) << run.Stdout;
        EXPECT_NE(run.Stdout.find(Box.ErrorLogDir()), std::string::npos) << run.Stdout;
    }
    LumbraRun version = Box.Run({"--version"}, 10);
    EXPECT_EQ(version.ExitCode, 0);
    // Compared whole, so any additional output on stdout fails the test.
    EXPECT_EQ(version.Stdout, "Lumbra Screensaver 1.14\n");
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty());
}

TEST_F(StartupTest, NoDisplayIsOneLineAndStatusOneInEveryMode)
{
    // The empty string stands for a variable that is not set at all, the other value for a display
    // that cannot be opened.
    for (const std::string display : {"", ":4077"}) {
        // Box keeps its settings between runs, so the previous round's choice is undone first.
        Box.Unset.clear();
        Box.Env.erase("DISPLAY");
        if (display.empty())
            Box.Unset.push_back("DISPLAY");
        else
            Box.Env["DISPLAY"] = display;
        for (auto args : std::vector<std::vector<std::string>>{{"/s"}, {"/c"}, {"/p", "123"}, {}}) {
            LumbraRun run = Box.Run(args, 10);
            ASSERT_FALSE(run.TimedOut);
            EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
            // The message quotes the display name only when there is one to quote.
            const std::string expected = display.empty()
                                             ? "lumbra: cannot open the X display: DISPLAY is not set\n"
                                             : "lumbra: cannot open the X display \"" + display + "\"\n";
            EXPECT_EQ(run.Stderr, expected);
        }
    }
    // Start-up got as far as the error log, so the report is kept.
    EXPECT_FALSE(ListFiles(Box.ErrorLogDir()).empty());
}
} // namespace
