#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/native_gl_surface.h"

struct wl_surface;
struct wl_callback;
struct wl_egl_window;
struct zwlr_layer_surface_v1;
struct xdg_surface;
struct xdg_toplevel;
struct wp_viewport;
struct wp_fractional_scale_v1;

namespace lumbra::inline platform {

class WaylandDisplay;

// A surface of ours that covers one output whole, drawn through EGL: a
// layer surface on the overlay layer where the compositor offers the layer
// shell (above panels, with the keyboard to itself), else a full-screen
// toplevel on that output. Its buffer has the output's full pixel size at
// whatever scale the output has (integer, or fractional with a viewport).
// Frames follow the compositor's frame callbacks: each presented frame asks
// for one, and the next frame is drawn when it comes, so an output that
// is not shown costs no drawing.
class WaylandOutputSurface : public NativeGlSurface {
public:
    WaylandOutputSurface(WaylandDisplay& display, std::uint32_t outputName);
    ~WaylandOutputSurface() override;
    WaylandOutputSurface(const WaylandOutputSurface&) = delete;
    WaylandOutputSurface& operator=(const WaylandOutputSurface&) = delete;

    // Makes the surface and waits for the compositor's first size. False
    // (with the reason in error()) when it cannot.
    bool create();
    const std::string& error() const { return m_error; }

    std::uint32_t outputName() const { return m_outputName; }
    wl_surface* surface() const { return m_surface; }
    // The buffer's size in pixels.
    std::int32_t pixelWidth() const { return m_pixelWidth; }
    std::int32_t pixelHeight() const { return m_pixelHeight; }
    // The size the compositor gave, in its logical units.
    std::int32_t logicalWidth() const { return m_logicalWidth; }
    std::int32_t logicalHeight() const { return m_logicalHeight; }
    // Pixels per logical unit.
    double scale() const;
    // True while a presented frame waits for its frame callback.
    bool framePending() const { return m_framePending; }

    // Called when the compositor is ready for the next frame.
    void setFrameHandler(std::function<void()> handler) { m_onFrame = std::move(handler); }
    // Called after the buffer's size has changed (a new size or scale).
    void setResizeHandler(std::function<void()> handler) { m_onResize = std::move(handler); }
    // Called when the compositor takes the surface away (its output has gone).
    void setClosedHandler(std::function<void()> handler) { m_onClosed = std::move(handler); }
    // The output's scale may have changed: the buffer follows.
    void outputChanged();

    bool createContext(int samples) override;
    void destroyContext() override;
    bool makeCurrent() override;
    bool makeCurrentWithoutSurface() override;
    void swapBuffers() override;
    std::string extensions() const override;

    // Listener entry points: not for callers.
    void configured(std::uint32_t serial, std::int32_t width, std::int32_t height);
    void closed();
    void frameDone();
    void preferredScale(std::uint32_t scale120);

private:
    void updateBufferSize();

    WaylandDisplay& m_display;
    std::uint32_t m_outputName;
    wl_surface* m_surface = nullptr;
    zwlr_layer_surface_v1* m_layerSurface = nullptr;
    xdg_surface* m_xdgSurface = nullptr;
    xdg_toplevel* m_toplevel = nullptr;
    wp_viewport* m_viewport = nullptr;
    wp_fractional_scale_v1* m_fractionalScale = nullptr;
    wl_callback* m_frameCallback = nullptr;
    wl_egl_window* m_eglWindow = nullptr;
    void* m_eglConfig = nullptr;
    void* m_eglContext = nullptr;
    void* m_eglSurface = nullptr;
    bool m_configured = false;
    bool m_framePending = false;
    bool m_closed = false;
    std::int32_t m_logicalWidth = 0;
    std::int32_t m_logicalHeight = 0;
    std::int32_t m_pixelWidth = 0;
    std::int32_t m_pixelHeight = 0;
    // The compositor's preferred scale in 120ths; 0 while it has said none.
    std::uint32_t m_scale120 = 0;
    std::function<void()> m_onFrame;
    std::function<void()> m_onResize;
    std::function<void()> m_onClosed;
    std::string m_error;
};

} // namespace lumbra::inline platform
