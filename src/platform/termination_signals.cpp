#include "platform/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe and what has been read from it. It stays process-wide: a C
// signal handler can reach nothing else. Plain ints, because nothing else is
// async-signal-safe for the handler to touch.
struct SelfPipe {
    volatile int writeFd = -1;
    int readFd = -1;
    bool requested = false;
};
SelfPipe Pipe;

extern "C" void OnTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; the byte may be dropped.
    [[maybe_unused]] ssize_t written = write(Pipe.writeFd, &byte, 1);
    errno = savedErrno;
}
} // namespace

bool InstallTerminationSignals()
{
    if (Pipe.readFd >= 0)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    Pipe.readFd = fds[0];
    Pipe.writeFd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart: the main thread learns of the signal from the pipe.
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        sigaction(signal, &action, nullptr);
    return true;
}

int TerminationSignalFd() { return Pipe.readFd; }

bool TerminationRequested()
{
    if (Pipe.readFd >= 0) {
        unsigned char buffer[64];
        while (read(Pipe.readFd, buffer, sizeof buffer) > 0)
            Pipe.requested = true;
    }
    return Pipe.requested;
}

void UninstallTerminationSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : Signals)
        sigaction(signal, &action, nullptr);
    if (Pipe.readFd >= 0) {
        close(Pipe.readFd);
        close(Pipe.writeFd);
    }
    Pipe.readFd = -1;
    Pipe.writeFd = -1;
    Pipe.requested = false;
}
