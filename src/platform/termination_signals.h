#pragma once

namespace lumbra::inline platform {

// SIGTERM, SIGINT and SIGHUP (how screensaver hosts, terminals and sessions
// end a program) become a request that the event loop reads, so the program
// ends as a close does instead of dying with its error log unwritten.
// The handler only writes one byte into a pipe; everything else happens on
// the main thread.

// Installs the handlers and makes the pipe. False when the pipe cannot be
// made (the signals then keep their default action). Calling it again does nothing.
bool installTerminationSignals();

// The pipe's read end, readable when a signal came; -1 before installation.
int terminationSignalFd();

// Drains the pipe; true once any signal has come (it stays true).
bool terminationRequested();

// Puts the default actions back and closes the pipe (tests).
void uninstallTerminationSignals();

} // namespace lumbra::inline platform
