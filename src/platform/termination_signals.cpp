#include "platform/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lumbra::inline platform {

namespace {
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe and what has been read from it. It stays process-wide: a C
// signal handler can reach nothing else. Plain ints, because nothing else is
// async-signal-safe for the handler to touch.
struct SelfPipe {
    volatile int writeFd = -1;
    int readFd = -1;
    bool requested = false;
};
SelfPipe selfPipe;

extern "C" void onTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; the byte may be dropped.
    [[maybe_unused]] ssize_t written = write(selfPipe.writeFd, &byte, 1);
    errno = savedErrno;
}
} // namespace

bool installTerminationSignals()
{
    if (selfPipe.readFd >= 0)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    selfPipe.readFd = fds[0];
    selfPipe.writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart: the main thread learns of the signal from the pipe.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    return true;
}

int terminationSignalFd() { return selfPipe.readFd; }

bool terminationRequested()
{
    if (selfPipe.readFd >= 0) {
        unsigned char buffer[64];
        while (read(selfPipe.readFd, buffer, sizeof buffer) > 0)
            selfPipe.requested = true;
    }
    return selfPipe.requested;
}

void uninstallTerminationSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
    if (selfPipe.readFd >= 0) {
        close(selfPipe.readFd);
        close(selfPipe.writeFd);
    }
    selfPipe.readFd = -1;
    selfPipe.writeFd = -1;
    selfPipe.requested = false;
}

} // namespace lumbra::inline platform
