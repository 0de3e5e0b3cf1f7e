/*
 * Raises real signals in the test process and checks that they turn into a readable descriptor and
 * a lasting request instead of ending the program. Each round installs the handlers, looks at the
 * pipe before and after the signal, and uninstalls them again, so the next signal starts with no
 * request pending.
 */
#include "platform/termination_signals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>

using namespace lumbra;

namespace {
bool Readable(int fd)
{
    // A timeout of 0 makes poll report the present state without waiting.
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
}

TEST(TerminationSignalsTest, EachSignalBecomesARequestReadFromThePipe)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        ASSERT_TRUE(installTerminationSignals());
        const int fd = terminationSignalFd();
        ASSERT_GE(fd, 0);
        EXPECT_FALSE(terminationRequested());
        EXPECT_FALSE(Readable(fd));
        // Were the handler missing, this would end the test program.
        ASSERT_EQ(raise(signal), 0);
        EXPECT_TRUE(Readable(fd)) << "the event loop would not wake";
        // Asking also empties the pipe, so Readable has to be checked before this call as well as
        // after it.
        EXPECT_TRUE(terminationRequested());
        EXPECT_FALSE(Readable(fd)) << "the pipe is drained";
        EXPECT_TRUE(terminationRequested()) << "the request stays";
        uninstallTerminationSignals();
        EXPECT_EQ(terminationSignalFd(), -1);
    }
}

TEST(TerminationSignalsTest, ManySignalsNeverBlockTheHandler)
{
    ASSERT_TRUE(installTerminationSignals());
    // More bytes than a pipe holds: the handler must drop them, not block.
    for (int i = 0; i < 70000; ++i)
        raise(SIGHUP);
    EXPECT_TRUE(terminationRequested());
    uninstallTerminationSignals();
}
} // namespace
