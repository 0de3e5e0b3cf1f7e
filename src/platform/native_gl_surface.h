#pragma once
#include <string>

namespace lumbra::inline platform {

// An OpenGL drawing target that the window system gives us outside Qt (a
// Wayland surface through EGL). The view drives it as it drives a Qt
// context: make a context, make it current, present frames.
class NativeGlSurface {
public:
    virtual ~NativeGlSurface() = default;

    // Makes a context (desktop OpenGL, compatibility profile, 8-bit red,
    // green and blue, no alpha, 24 depth bits, no stencil, samples per pixel
    // or none) and makes it current on the surface; a context made before
    // goes first. False when none can be had.
    virtual bool createContext(int samples) = 0;
    // Deletes the context (no longer current first). Safe to call again.
    virtual void destroyContext() = 0;
    virtual bool makeCurrent() = 0;
    // Current without the surface, for freeing what the context holds.
    virtual bool makeCurrentWithoutSurface() = 0;
    // Presents the back buffer; the surface paces the frames itself.
    virtual void swapBuffers() = 0;
    // The window system's extension names, blank-separated.
    virtual std::string extensions() const = 0;
};

// True when a context of ours made outside Qt is current on this thread.
bool nativeGlContextCurrent();

} // namespace lumbra::inline platform
