#include "e2e/saver_fixture.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

using namespace lumbra;

namespace
{
using SignalEndTest = SaverTest;
using Clock = std::chrono::steady_clock;

// True when the process has a handler for the signal (the SigCgt mask of /proc/<pid>/status).
bool CatchesSignal(pid_t pid, int signal)
{
    const std::string status = ReadTestFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("SigCgt:\t");
    if (at == std::string::npos)
        return false;
    const unsigned long long mask = std::stoull(status.substr(at + 8, 16), nullptr, 16);
    return (mask >> (signal - 1)) & 1;
}

// SIGTERM, SIGINT and SIGHUP end show mode as a dismissal does: status 0,
// and the error log written because something was reported during the run.
TEST_F(SignalEndTest, EachSignalEndsShowModeAsACloseDoesAndKeepsTheLog)
{
    // A missing background picture is reported but does not stop the saver.
    std::filesystem::remove(Box.DataDir() + "Backgrounds/Menu.png");
    Box.WriteSettings(CubeSettings(Red, "", "[Modes]\nMenuBackground[0]=1\n"));
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(Box.ErrorLogDir());
        auto saver = StartShowMode(Red);
        ASSERT_TRUE(saver->Running());
        ASSERT_EQ(kill(saver->Pid(), signal), 0);
        LumbraRun run = saver->Wait(EndSeconds);
        ASSERT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
        EXPECT_TRUE(Box.ProcessesLeft().empty());
        const std::vector<std::string> logs = ListFiles(Box.ErrorLogDir());
        ASSERT_EQ(logs.size(), 1u) << "the log was thrown away";
        EXPECT_NE(ReadTestFile(Box.ErrorLogDir() + logs[0]).find("Backgrounds/Menu.png"), std::string::npos);
    }
}

TEST_F(SignalEndTest, ASignalEndsThePreviewAndLeavesTheHostWindow)
{
    Box.WriteSettings(CubeSettings(Red));
    const std::uint64_t host = X->CreateWindow(100, 100, 200, 150, Green);
    auto saver = Box.Start({"/p", std::to_string(host)});
    ASSERT_TRUE(WaitUntil([&] { return NearColour(X->Pixel(150, 150), Red) || !saver->Running(); }, StartSeconds))
        << saver->Wait(1).Stderr;
    ASSERT_EQ(kill(saver->Pid(), SIGTERM), 0);
    LumbraRun run = saver->Wait(EndSeconds);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(WaitUntil([&] { return NearColour(X->Pixel(150, 150), Green); }, EndSeconds))
        << "the preview's window is still on the host";
}

TEST_F(SignalEndTest, ASignalDuringStartUpEndsTheRunBeforeAnyWindow)
{
    Box.WriteSettings(CubeSettings(Red));
    auto saver = Box.Start({"/s"});
    // Sent as soon as the process catches SIGTERM, long before its start-up is done.
    ASSERT_TRUE(WaitUntil([&] { return CatchesSignal(saver->Pid(), SIGTERM) || !saver->Running(); }, StartSeconds));
    ASSERT_EQ(X->ViewableTopLevelWindows(), 0) << "start-up was done before the signal could be sent";
    ASSERT_EQ(kill(saver->Pid(), SIGTERM), 0);
    // Windows are counted while the process runs: once it has ended the X
    // server has destroyed whatever it opened.
    int mostWindows = 0;
    const auto started = Clock::now();
    while (saver->Running() && Clock::now() - started < std::chrono::duration<double>(StartSeconds))
        mostWindows = std::max(mostWindows, X->ViewableTopLevelWindows());
    LumbraRun run = saver->Wait(StartSeconds);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_EQ(mostWindows, 0) << "a window was opened after the signal";
}
} // namespace
