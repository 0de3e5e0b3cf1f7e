#include "platform/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, so plain ints: nothing else is async-signal-safe to touch.
volatile int WriteFd = -1;
int ReadFd = -1;
bool Requested = false;

extern "C" void OnTerminationSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; the byte may be dropped.
    [[maybe_unused]] ssize_t written = write(WriteFd, &byte, 1);
    errno = savedErrno;
}
} // namespace

bool InstallTerminationSignals()
{
    if (ReadFd >= 0)
        return true;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    ReadFd = fds[0];
    WriteFd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls restart: the main thread learns of the signal from the pipe.
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        sigaction(signal, &action, nullptr);
    return true;
}

int TerminationSignalFd() { return ReadFd; }

bool TerminationRequested()
{
    if (ReadFd >= 0) {
        unsigned char buffer[64];
        while (read(ReadFd, buffer, sizeof buffer) > 0)
            Requested = true;
    }
    return Requested;
}

void UninstallTerminationSignals()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : Signals)
        sigaction(signal, &action, nullptr);
    if (ReadFd >= 0) {
        close(ReadFd);
        close(WriteFd);
    }
    ReadFd = -1;
    WriteFd = -1;
    Requested = false;
}
