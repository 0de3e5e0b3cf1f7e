#include "e2e/host_fixture.h"

#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{
// A value in single quotes for the shell.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class MateScreensaverTest : public HostTest
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* program : {"mate-screensaver", "mate-screensaver-command"})
            if (FindProgram(program).empty())
                GTEST_SKIP() << program << " is not installed (Debian package mate-screensaver)";
    }

    // The build installed here, laid over /usr for the screensaver.
    std::string Prefix() const { return Box.Root() + "usr/"; }
    // Files laid over the prefix (empty unless the run needs them).
    std::string Overrides() const { return Box.Root() + "overrides/"; }

    // mate-screensaver reads its themes from /usr/share/applications/screensavers
    // and runs a theme's command only from fixed folders, such as
    // /usr/libexec/xscreensaver. Run in a private mount namespace with the
    // prefix laid over /usr, it sees the build as the installed package.
    std::vector<std::string> WithThePackageInstalled(const std::string& command) const
    {
        std::vector<std::string> line{"unshare"};
        if (geteuid() != 0)
            line.insert(line.end(), {"--user", "--map-root-user"});
        line.insert(line.end(), {"--mount", "--propagation", "private", "sh", "-c",
                                 "mount -t overlay overlay -o \"lowerdir=$1:$2:/usr\" /usr && " + command, "sh",
                                 Overrides(), Prefix()});
        return line;
    }

    // The daemon's answer to --query: "active" or "inactive"; empty without an answer.
    std::string State()
    {
        const LumbraRun run = RunCommand({"mate-screensaver-command", "--query"});
        if (run.ExitCode != 0)
            return {};
        return run.Stdout.find("is inactive") != std::string::npos ? "inactive"
               : run.Stdout.find("is active") != std::string::npos ? "active"
                                                                    : "";
    }
};

// The theme that the package installs, chosen in MATE's settings, shows the
// scene while the screensaver is active and ends with it.
TEST_F(MateScreensaverTest, TheLumbraThemeShowsTheSceneUntilTheScreensaverEnds)
{
    const LumbraRun install = RunCommand({"cmake", "--install", BuildDir(), "--prefix", Prefix()}, 120);
    ASSERT_EQ(install.ExitCode, 0) << install.Stdout << install.Stderr;
    ASSERT_TRUE(fs::exists(Prefix() + "share/applications/screensavers/lumbra.desktop"));
    fs::create_directories(Overrides());
    if (LUMBRA_SANITIZED) {
        // The screensaver passes its themes only a few variables (PATH, HOME,
        // DISPLAY, the bus ...); the sanitizer's settings for the run come
        // back through a script in the program's place.
        std::string exports;
        for (const auto& [name, value] : Box.Environment())
            if (name == "LD_PRELOAD" || name.find("SAN_OPTIONS") != std::string::npos)
                exports += "export " + name + "=" + Quoted(value) + "\n";
        WriteScript(Overrides() + "libexec/xscreensaver/lumbra",
                    exports + "exec " + Quoted(Prefix() + "libexec/xscreensaver/lumbra") + " \"$@\"\n");
    }
    const LumbraRun probe =
        RunCommand(WithThePackageInstalled("test -x /usr/libexec/xscreensaver/lumbra && "
                                           "test -f /usr/share/applications/screensavers/lumbra.desktop"));
    if (probe.ExitCode != 0)
        GTEST_SKIP() << "no private mount namespace with an overlay of /usr could be made here, so "
                        "mate-screensaver cannot be shown the built package:\n"
                     << probe.Stderr;

    // The installed program reads the user's settings (the screensaver does not pass LUMBRA_APP_DIR on).
    UseStoneCube(Box.Home() + ".local/share/lumbra/Lumbra_Data/SSConfig.cfg");
    // MATE's settings: the one theme "Lumbra", no lock, no start when idle.
    WriteTestFile(Box.Root() + "config/glib-2.0/settings/keyfile",
                  "[org/mate/screensaver]\nmode='single'\nthemes=['screensavers-lumbra']\n"
                  "lock-enabled=false\nidle-activation-enabled=false\n");
    Box.Env["XDG_CONFIG_HOME"] = Box.Root() + "config";
    Box.Env["GSETTINGS_BACKEND"] = "keyfile";
    Box.Env["NO_AT_BRIDGE"] = "1";
    // A session bus of the test's own.
    const std::string bus = Box.Root() + "bus";
    Box.Env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus;
    LumbraChild& busDaemon =
        StartHost({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(bus) || !busDaemon.Running(); }, EndSeconds));
    ASSERT_TRUE(busDaemon.Running()) << busDaemon.Wait(1).Stderr;

    LumbraChild& daemon = StartHost(WithThePackageInstalled("exec mate-screensaver --no-daemon --debug"));
    auto answers = [&](const std::string& state) {
        return WaitUntil(
            [&] {
                if (State() == state || !daemon.Running())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                return false;
            },
            EndSeconds);
    };
    ASSERT_TRUE(answers("inactive") && daemon.Running()) << daemon.OutputSoFar();

    ASSERT_EQ(RunCommand({"mate-screensaver-command", "--activate"}).ExitCode, 0);
    ASSERT_TRUE(WaitUntil([&] { return StoneCubeShows() || !daemon.Running(); }, StartSeconds))
        << "the scene did not show; the screensaver's output:\n"
        << daemon.OutputSoFar();
    EXPECT_EQ(RunningSavers().size(), 1u) << "one saver for the one monitor";
    EXPECT_TRUE(answers("active"));

    ASSERT_EQ(RunCommand({"mate-screensaver-command", "--deactivate"}).ExitCode, 0);
    EXPECT_TRUE(WaitUntil([&] { return RunningSavers().empty(); }, EndSeconds))
        << "the saver outlived the screensaver";
    EXPECT_TRUE(WaitUntil([&] { return CornersAre(Black); }, EndSeconds)) << "the desktop did not come back";
    EXPECT_TRUE(answers("inactive"));

    ASSERT_EQ(kill(daemon.Pid(), SIGTERM), 0);
    EXPECT_FALSE(daemon.Wait(EndSeconds).TimedOut);
    ASSERT_EQ(kill(busDaemon.Pid(), SIGTERM), 0);
    EXPECT_FALSE(busDaemon.Wait(EndSeconds).TimedOut);
    EXPECT_TRUE(WaitUntil([&] { return Box.ProcessesLeft().empty(); }, EndSeconds)) << "processes were left";
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty()) << "the run wrote an error log";
}
} // namespace
