#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "render/vectors.h"

class QWindow;
class QOpenGLContext;
class QOffscreenSurface;
class QImage;
class QOpenGLFramebufferObject;

// Where a view that draws off its window hands each finished frame.
using FramePresenter = std::function<void(const QImage& frame)>;
class TSOFT_Timer;

// Owns the OpenGL context of one window: makes it (with the samples asked
// for or those that fit the renderer, else none; a depth buffer and no
// stencil), puts OpenGL into the default state every scene relies on, records
// the driver's strings for the error log and offers the per-frame
// operations. All OpenGL work happens on the thread that called Init.
class TOGL_Helper
{
public:
    TOGL_Helper();
    // Deletes the context (made no longer current first): the one place it goes.
    ~TOGL_Helper();
    TOGL_Helper(const TOGL_Helper&) = delete;
    TOGL_Helper& operator=(const TOGL_Helper&) = delete;

    // Full set-up on the target window, which the caller keeps alive. The
    // window's surface is (re)made with the format the context needs.
    // samples: 0, 2, 4 or 8 per pixel, or AutomaticSamples for the count
    // that fits the renderer; a view that cannot have them gets none.
    // Throws std::runtime_error when no context can be made current.
    void Init(QWindow* dc, std::int32_t width, std::int32_t height, std::int32_t samples);
    // A flag would be read as one sample: callers say how many.
    void Init(QWindow*, std::int32_t, std::int32_t, bool) = delete;
    // Viewport and perspective projection; a height of 0 counts as 1.
    void Resize(std::int32_t width, std::int32_t height);
    // Start of a frame: advances the frame clock, clears colour and depth, identity modelview.
    void Clear();
    // Clear for a frame whose first drawing covers every pixel opaquely: the
    // same, but the colour buffer keeps what it holds.
    void ClearDepthOnly();
    // Presents the back buffer.
    void SwapBuffers();
    // Flat projection: origin at the lower left, y up; a size below 1 takes the stored one.
    void Begin2D(std::int32_t width = 0, std::int32_t height = 0);
    void End2D();
    // Swap interval 1 or 0 through the window system's swap-control
    // extension; without it VSync keeps its value.
    void SetVSync(bool enabled);
    // Called before Init: frames are drawn into a framebuffer of the view's
    // own and handed, finished, to present; the context is never bound to the
    // window. For a window another program may destroy at any moment (a
    // host's preview): a software renderer asked to draw into a window that
    // has just gone gets a nonsense size for it and writes past its buffers.
    void setPresenter(FramePresenter present) { Presenter = std::move(present); }
    // The clock each frame's start advances (not owned; none: no clock to advance).
    void setFrameClock(TSOFT_Timer* clock) { FrameClock = clock; }
    // True when the window system offers a swap-control extension, so that
    // SetVSync really paces the frames.
    bool SwapControlOffered() const;
    void SetClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // R/255, G/255, B/255.
    TVector3f GetClearColour() const;
    // Makes the context current on the window again (after another context was used).
    bool MakeCurrent();
    // Makes the context current on a small surface of its own, for freeing
    // what the context holds when no more frames are drawn: the window may
    // be gone by then (see setPresenter).
    bool MakeCurrentForRelease();

    // "2.1.2" gives 2120, "1.4" gives 1400; components after the fourth are
    // ignored. Throws std::invalid_argument for a component that is not a number.
    static std::int32_t VersionToInt(const std::string& text);

    bool initialised() const { return Initialised; }
    QWindow* window() const { return Window; }
    QOpenGLContext* context() const { return Context.get(); }
    std::int32_t width() const { return Width; }
    std::int32_t height() const { return Height; }
    bool multisample() const { return Multisample; }
    // Samples per pixel of the view when multisample() is true, else 0.
    std::int32_t samples() const { return Samples; }
    // The samples granted and why, as the error log shows them.
    const std::string& samplesText() const { return SamplesText; }
    const std::array<std::uint8_t, 4>& clearColour() const { return ClearColour; }
    bool vSync() const { return VSync; }
    std::int32_t glVersion() const { return GLVersion; }
    const std::string& versionText() const { return VersionText; }
    const std::string& vendorText() const { return VendorText; }
    const std::string& rendererText() const { return RendererText; }
    // Extension names (OpenGL's, then the window system's), separated by "\r".
    const std::string& extensionsText() const { return ExtensionsText; }
    const std::string& glslVersionText() const { return GLSLVersionText; }

    const double FieldOfView = 45.0;
    const double NearPlane = 4.0;
    const double FarPlane = 40000.0;

private:
    bool Ready() const;
    bool CreateRenderContext(std::int32_t samples);
    bool CreateContextWithSamples(std::int32_t asked);
    bool CreateOffWindowContext(std::int32_t asked);
    bool MakeFramebuffer(std::int32_t width, std::int32_t height, std::int32_t samples);
    // GL buffer bits to clear.
    void StartFrame(std::uint32_t buffers);
    void DeleteContext();
    std::string GetOGLExtensions();
    std::string GetGLSLVersion();
    bool HasExtension(const std::string& name) const;

    bool Initialised = false;
    QWindow* Window = nullptr;
    TSOFT_Timer* FrameClock = nullptr;
    // Made by Init, deleted by the next Init or the destructor.
    std::unique_ptr<QOpenGLContext> Context;
    // Made on the first MakeCurrentForRelease (or for drawing off the window); goes after the context.
    std::unique_ptr<QOffscreenSurface> OwnSurface;
    FramePresenter Presenter;
    // What a view with a presenter draws into; goes before the context.
    std::unique_ptr<QOpenGLFramebufferObject> Framebuffer;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Multisample = false;
    std::int32_t Samples = 0;
    std::string SamplesText = "Unknown";
    std::array<std::uint8_t, 4> ClearColour{40, 111, 162, 255};
    bool VSync = true;
    std::int32_t GLVersion = 0;
    std::string VersionText = "Unknown";
    std::string VendorText = "Unknown";
    std::string RendererText = "Unknown";
    std::string ExtensionsText = "Unknown";
    std::string GLSLVersionText = "Unknown";
    // Bits of a stencil the visual came with although none was asked for.
    std::int32_t StencilBits = 0;
};

// A copy of text with every from replaced by to.
std::string ReplaceChar(const std::string& text, char from, char to);
