#pragma once

// Shuts the engine down when a run mode's scope ends, however it ends: a
// normal close has done so already, a fatal error unwinding to the entry has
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

// Frees the OpenGL helper (the context) when a run mode's scope ends.
// Declared after the window and before TEngineShutdownGuard: the engine goes
// first, then the context, then the window it draws on.
class TOpenGLHelperRelease
{
public:
    TOpenGLHelperRelease() = default;
    ~TOpenGLHelperRelease();
    TOpenGLHelperRelease(const TOpenGLHelperRelease&) = delete;
    TOpenGLHelperRelease& operator=(const TOpenGLHelperRelease&) = delete;
};

class QWindow;

// The end of a run in a child of a host's window, however it ends: the
// engine, then the context and the child window we made.
void EndRunInChildWindow(QWindow*& child);
