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

namespace lumbra::inline platform { class NativeGlSurface; }

namespace lumbra::inline render {

// Where a view that draws off its window hands each finished frame.
using FramePresenter = std::function<void(const QImage& frame)>;
class FrameClock;

// Owns the OpenGL context of one window: makes it (with the samples asked
// for or those that fit the renderer, else none; a depth buffer and no
// stencil), puts OpenGL into the default state every scene relies on, records
// the driver's strings for the error log and offers the per-frame
// operations. All OpenGL work happens on the thread that called Init.
class GlView
{
public:
    GlView();
    // Deletes the context (made no longer current first): the one place it goes.
    ~GlView();
    GlView(const GlView&) = delete;
    GlView& operator=(const GlView&) = delete;

    // Full set-up on the target window, which the caller keeps alive. The
    // window's surface is (re)made with the format the context needs.
    // samples: 0, 2, 4 or 8 per pixel, or AutomaticSamples for the count
    // that fits the renderer; a view that cannot have them gets none.
    // Throws std::runtime_error when no context can be made current.
    void initialise(QWindow* dc, std::int32_t width, std::int32_t height, std::int32_t samples);
    // A flag would be read as one sample: callers say how many.
    void initialise(QWindow*, std::int32_t, std::int32_t, bool) = delete;
    // Viewport and perspective projection; a height of 0 counts as 1.
    void resize(std::int32_t width, std::int32_t height);
    // Start of a frame: advances the frame clock, clears colour and depth, identity modelview.
    void clear();
    // Clear for a frame whose first drawing covers every pixel opaquely: the
    // same, but the colour buffer keeps what it holds.
    void clearDepthOnly();
    // Presents the back buffer.
    void swapBuffers();
    // Flat projection: origin at the lower left, y up; a size below 1 takes the stored one.
    void begin2d(std::int32_t width = 0, std::int32_t height = 0);
    void end2d();
    // Swap interval 1 or 0 through the window system's swap-control
    // extension; without it VSync keeps its value.
    void setVSync(bool enabled);
    // Called before Init: frames are drawn into a framebuffer of the view's
    // own and handed, finished, to present; the context is never bound to the
    // window. For a window another program may destroy at any moment (a
    // host's preview): a software renderer asked to draw into a window that
    // has just gone gets a nonsense size for it and writes past its buffers.
    void setPresenter(FramePresenter present) { m_presenter = std::move(present); }
    // Called before Init: the context is made on a drawing target of the
    // window system's own (a Wayland surface) instead of a Qt window, which
    // Init is then given as null. The caller keeps the target alive.
    void setNativeSurface(NativeGlSurface* surface) { m_native = surface; }
    // The clock each frame's start advances (not owned; none: no clock to advance).
    void setFrameClock(FrameClock* clock) { m_frameClock = clock; }
    // True when the window system offers a swap-control extension, so that
    // setVSync really paces the frames.
    bool swapControlOffered() const;
    void setClearColour(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
    // R/255, G/255, B/255.
    Vector3f clearColourVector() const;
    // Makes the context current on the window again (after another context was used).
    bool makeCurrent();
    // Makes the context current on a small surface of its own, for freeing
    // what the context holds when no more frames are drawn: the window may
    // be gone by then (see setPresenter).
    bool makeCurrentForRelease();

    // "2.1.2" gives 2120, "1.4" gives 1400; components after the fourth are
    // ignored. Throws std::invalid_argument for a component that is not a number.
    static std::int32_t versionNumber(const std::string& text);

    bool initialised() const { return m_initialised; }
    QWindow* window() const { return m_window; }
    QOpenGLContext* context() const { return m_context.get(); }
    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    bool multisample() const { return m_multisample; }
    // Samples per pixel of the view when multisample() is true, else 0.
    std::int32_t samples() const { return m_samples; }
    // The samples granted and why, as the error log shows them.
    const std::string& samplesText() const { return m_samplesText; }
    const std::array<std::uint8_t, 4>& clearColour() const { return m_clearColour; }
    bool vSync() const { return m_vSync; }
    std::int32_t glVersion() const { return m_glVersion; }
    const std::string& versionText() const { return m_versionText; }
    const std::string& vendorText() const { return m_vendorText; }
    const std::string& rendererText() const { return m_rendererText; }
    // Extension names (OpenGL's, then the window system's), separated by "\r".
    const std::string& extensionsText() const { return m_extensionsText; }
    const std::string& glslVersionText() const { return m_glslVersionText; }

    const double fieldOfView = 45.0;
    const double nearPlane = 4.0;
    const double farPlane = 40000.0;

private:
    bool ready() const;
    bool createRenderContext(std::int32_t samples);
    // Reads the samples and stencil the current context was granted.
    void readGrantedSamples(std::int32_t samples);
    bool createContextWithSamples(std::int32_t asked);
    bool createOffWindowContext(std::int32_t asked);
    bool makeFramebuffer(std::int32_t width, std::int32_t height, std::int32_t samples);
    // GL buffer bits to clear.
    void startFrame(std::uint32_t buffers);
    void deleteContext();
    std::string getOglExtensions();
    std::string getGlslVersion();
    bool hasExtension(const std::string& name) const;

    bool m_initialised = false;
    QWindow* m_window = nullptr;
    FrameClock* m_frameClock = nullptr;
    // Made by Init, deleted by the next Init or the destructor.
    std::unique_ptr<QOpenGLContext> m_context;
    // Made on the first makeCurrentForRelease (or for drawing off the window); goes after the context.
    std::unique_ptr<QOffscreenSurface> m_ownSurface;
    FramePresenter m_presenter;
    // The window system's own target, when the view draws on one; not owned.
    NativeGlSurface* m_native = nullptr;
    bool m_nativeContext = false;
    // What a view with a presenter draws into; goes before the context.
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    bool m_multisample = false;
    std::int32_t m_samples = 0;
    std::string m_samplesText = "Unknown";
    std::array<std::uint8_t, 4> m_clearColour{40, 111, 162, 255};
    bool m_vSync = true;
    std::int32_t m_glVersion = 0;
    std::string m_versionText = "Unknown";
    std::string m_vendorText = "Unknown";
    std::string m_rendererText = "Unknown";
    std::string m_extensionsText = "Unknown";
    std::string m_glslVersionText = "Unknown";
    // Bits of a stencil the visual came with although none was asked for.
    std::int32_t m_stencilBits = 0;
};

// A copy of text with every from replaced by to.
std::string replaceChar(const std::string& text, char from, char to);

} // namespace lumbra::inline render
