#include "e2e/host_fixture.h"

#include <csignal>

using namespace lumbra;

namespace
{
// How the lock ends.
enum class UnlockWay {
    // A key press opens the authentication, which succeeds.
    KeyAndPassword,
    // The session ends the locker (a session manager, a user's kill).
    LockerTerminated,
};

class XSecureLockTest : public HostTest, public ::testing::WithParamInterface<UnlockWay>
{
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Locker = FindProgram("xsecurelock");
        if (Locker.empty())
            GTEST_SKIP() << "xsecurelock is not installed (Debian package xsecurelock)";
    }

    std::string Locker;
};

// xsecurelock runs the saver on each monitor as "<saver> -root" with the
// window in XSCREENSAVER_WINDOW, and ends it with SIGTERM to its process group.
TEST_P(XSecureLockTest, ShowsTheSceneWhileLockedAndEndsWithTheLock)
{
    UseStoneCube();
    // The saver as the locker starts it, through a script that keeps its exit status.
    const std::string saver = Box.Root() + "saver_lumbra";
    WriteScript(saver, "trap true TERM\n\"" + BuildDir() + "/lumbra\" \"$@\"\necho $? >> \"" + Box.Root() +
                           "saver-status\"\n");
    // The locker's authentication module (its name must begin with auth_):
    // the password is right.
    const std::string auth = Box.Root() + "auth_accept";
    WriteScript(auth, "sleep 0.3\nexit 0\n");
    Box.Env["XSECURELOCK_SAVER"] = saver;
    Box.Env["XSECURELOCK_AUTH"] = auth;
    Box.Env["XSECURELOCK_BLANK_TIMEOUT"] = "-1";

    LumbraChild& locker = StartHost({Locker});
    ASSERT_TRUE(WaitUntil([&] { return StoneCubeShows() || !locker.Running(); }, StartSeconds))
        << "the scene did not show; the locker's output:\n"
        << locker.OutputSoFar();
    ASSERT_TRUE(locker.Running());
    EXPECT_EQ(RunningSavers().size(), 1u) << "one saver for the one monitor";

    if (GetParam() == UnlockWay::KeyAndPassword) {
        ASSERT_TRUE(X->Xdotool({"key", "a"}));
        const LumbraRun run = locker.Wait(EndSeconds);
        EXPECT_FALSE(run.TimedOut) << "the screen stayed locked";
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    } else {
        ASSERT_EQ(kill(locker.Pid(), SIGTERM), 0);
        EXPECT_FALSE(locker.Wait(EndSeconds).TimedOut) << "the locker did not end";
    }
    EXPECT_TRUE(WaitUntil([&] { return RunningSavers().empty(); }, EndSeconds)) << "the saver outlived the lock";
    EXPECT_TRUE(WaitUntil([&] { return !ReadTestFile(Box.Root() + "saver-status").empty(); }, EndSeconds));
    EXPECT_EQ(ReadTestFile(Box.Root() + "saver-status"), "0\n") << "the saver's exit status";
    EXPECT_TRUE(WaitUntil([&] { return Box.ProcessesLeft().empty(); }, EndSeconds)) << "processes were left";
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty()) << "the run wrote an error log";
}

INSTANTIATE_TEST_SUITE_P(Unlock, XSecureLockTest,
                         ::testing::Values(UnlockWay::KeyAndPassword, UnlockWay::LockerTerminated),
                         [](const ::testing::TestParamInfo<UnlockWay>& info) {
                             return info.param == UnlockWay::KeyAndPassword ? std::string("KeyAndPassword")
                                                                          : std::string("LockerTerminated");
                         });
} // namespace
