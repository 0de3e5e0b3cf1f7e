/*
 * Tests InstanceLock between real processes, since the question is whether a second process is
 * kept out. A forked child takes the lock and reports the outcome through one pipe, then holds on
 * until the parent closes the other. The parent tries the same name while the child lives and
 * again after it has ended, then the roles are swapped. XDG_RUNTIME_DIR points at a temporary
 * folder throughout.
 */
#include "platform/instance_lock.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace lumbra;

namespace
{
// A child process that takes the lock, tells the parent whether it got it,
// and holds it until the parent writes a byte (or closes the pipe).
class LockHoldingChild
{
public:
    explicit LockHoldingChild(const std::string& name)
    {
        int toParent[2], toChild[2];
        // Without pipes nothing is forked, and Held stays false.
        if (pipe(toParent) != 0 || pipe(toChild) != 0)
            return;
        Pid = fork();
        if (Pid == 0) {
            close(toParent[0]);
            // The child must drop its own copy of this write end, or its read below would never
            // see the pipe close.
            close(toChild[1]);
            InstanceLock lock(name);
            const char got = lock.acquired() ? 'y' : 'n';
            (void)!write(toParent[1], &got, 1);
            char wait;
            (void)!read(toChild[0], &wait, 1);
            // Skips destructors and exit handlers, so the lock is given up by the process ending
            // and the forked copy of the test program runs no further.
            _exit(0);
        }
        // With the parent's copy closed, a child that dies before reporting gives end of file here
        // instead of a read that hangs.
        close(toParent[1]);
        close(toChild[0]);
        Release = toChild[1];
        char got = 'n';
        Held = Pid > 0 && read(toParent[0], &got, 1) == 1 && got == 'y';
        close(toParent[0]);
    }

    ~LockHoldingChild() { End(); }

    // Lets the child end and waits for it.
    void End()
    {
        if (Release >= 0)
            close(Release);
        // Resetting both members lets the destructor call End again after a test has already done
        // so.
        Release = -1;
        if (Pid > 0)
            waitpid(Pid, nullptr, 0);
        Pid = -1;
    }

    bool Held = false;

private:
    pid_t Pid = -1;
    int Release = -1;
};

class InstanceLockTest : public ::testing::Test
{
protected:
    TempDir Runtime;
    ScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime.Path()};
};

TEST_F(InstanceLockTest, AnotherProcessHoldingTheLockKeepsUsOutUntilItEnds)
{
    LockHoldingChild child("lumbra-test.lock");
    ASSERT_TRUE(child.Held) << "the child could not take a free lock";

    EXPECT_FALSE(InstanceLock("lumbra-test.lock").acquired());
    // Another name is another lock.
    EXPECT_TRUE(InstanceLock("lumbra-other.lock").acquired());

    child.End();
    InstanceLock after("lumbra-test.lock");
    EXPECT_TRUE(after.acquired()) << "the lock dies with the process that held it";
}

TEST_F(InstanceLockTest, ReleasingTheLockLetsAnotherProcessTakeIt)
{
    InstanceLock ours("lumbra-test.lock");
    ASSERT_TRUE(ours.acquired());
    // The temporary child lives to the end of this statement, and its destructor waits for it, so
    // none is left running when our lock is released.
    EXPECT_FALSE(LockHoldingChild("lumbra-test.lock").Held);

    ours.release();
    EXPECT_FALSE(ours.acquired());
    EXPECT_TRUE(LockHoldingChild("lumbra-test.lock").Held);
}
} // namespace
