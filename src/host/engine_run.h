#pragma once

// Ends the engine's run (EndEngineRun: the engine, then the view and its
// context) when a run mode's scope ends, however it ends: a normal close has
// shut the engine down already, a fatal error unwinding to the entry has
// not. Declared after the window the engine draws in, so it runs first.
class TEngineShutdownGuard
{
public:
    explicit TEngineShutdownGuard(bool freeLists) : FreeLists(freeLists) {}
    ~TEngineShutdownGuard();
    TEngineShutdownGuard(const TEngineShutdownGuard&) = delete;
    TEngineShutdownGuard& operator=(const TEngineShutdownGuard&) = delete;

private:
    bool FreeLists;
};

class QWindow;

// The end of a run in a child of a host's window, however it ends: the
// engine, then the context and the child window we made.
void EndRunInChildWindow(QWindow*& child);
