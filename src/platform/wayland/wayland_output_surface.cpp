/*
 * Covers one output with a surface and gives it an OpenGL context. create() makes a layer surface,
 * or a fullscreen toplevel where there is no layer shell, and waits for the first configure;
 * createContext() then builds on the EGL window made there. Configures, preferred scales and
 * output changes all end in updateBufferSize(), which works out the size in pixels. swapBuffers()
 * asks for a frame callback, and frameDone() passes the answer on, which paces the drawing. The
 * display must outlive the surface, and events arrive only while it is dispatched.
 */
#include "platform/wayland/wayland_output_surface.h"

#include "platform/wayland/wayland_display.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fractional-scale-v1-client.h>
#include <viewporter-client.h>
#include <wayland-client.h>
#include <wayland-egl.h>
#include <wlr-layer-shell-unstable-v1-client.h>
#include <xdg-shell-client.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace lumbra::inline platform {

namespace {

WaylandOutputSurface& surfaceOf(void* data) { return *static_cast<WaylandOutputSurface*>(data); }

const zwlr_layer_surface_v1_listener kLayerListener = {
    .configure = [](void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t width,
                    std::uint32_t height) {
        surfaceOf(data).configured(serial, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    },
    .closed = [](void* data, zwlr_layer_surface_v1*) { surfaceOf(data).closed(); },
};

// A toplevel's size comes first, then its surface's configure, which is acknowledged.
struct ToplevelSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
// Carries the size from the toplevel's event to that of its xdg_surface. All toplevels dispatched
// on a thread share it, so the two events of one window must follow each other without another
// window's size between them.
thread_local ToplevelSize pendingToplevelSize;

// The window manager is bound at version 2 at most, so configure_bounds and wm_capabilities, which
// came with versions 4 and 5, are not sent.
const xdg_toplevel_listener kToplevelListener = {
    .configure = [](void*, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
        pendingToplevelSize = {width, height};
    },
    .close = [](void* data, xdg_toplevel*) { surfaceOf(data).closed(); },
    .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
    .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
};

const xdg_surface_listener kXdgSurfaceListener = {
    .configure = [](void* data, xdg_surface*, std::uint32_t serial) {
        surfaceOf(data).configured(serial, pendingToplevelSize.width, pendingToplevelSize.height);
    },
};

const wl_callback_listener kFrameListener = {
    .done = [](void* data, wl_callback*, std::uint32_t) { surfaceOf(data).frameDone(); },
};

// The scale comes in 120ths: 180 means 1.5.
const wp_fractional_scale_v1_listener kFractionalScaleListener = {
    .preferred_scale = [](void* data, wp_fractional_scale_v1*, std::uint32_t scale) {
        surfaceOf(data).preferredScale(scale);
    },
};

} // namespace

// Answers for the calling thread only and counts whichever EGL context is current there, not just
// one made by this class.
bool nativeGlContextCurrent() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }

// Keeps the output's number, not its record, which is freed when the output goes; each use looks
// it up and copes with null.
WaylandOutputSurface::WaylandOutputSurface(WaylandDisplay& display, std::uint32_t outputName)
    : m_display(display), m_outputName(outputName)
{
}

// Takes things down in the reverse order of their dependence: the EGL surface before its window,
// the toplevel before its xdg_surface, and the wl_surface after everything attached to it. The
// protocol treats some other orders as errors.
WaylandOutputSurface::~WaylandOutputSurface()
{
    destroyContext();
    if (m_eglWindow)
        wl_egl_window_destroy(m_eglWindow);
    if (m_frameCallback)
        wl_callback_destroy(m_frameCallback);
    if (m_fractionalScale)
        wp_fractional_scale_v1_destroy(m_fractionalScale);
    if (m_viewport)
        wp_viewport_destroy(m_viewport);
    if (m_layerSurface)
        zwlr_layer_surface_v1_destroy(m_layerSurface);
    if (m_toplevel)
        xdg_toplevel_destroy(m_toplevel);
    if (m_xdgSurface)
        xdg_surface_destroy(m_xdgSurface);
    if (m_surface)
        wl_surface_destroy(m_surface);
    // The destroy requests are only queued until this sends them. It also dispatches, so handlers
    // of other objects may run from here.
    m_display.dispatchPendingAndFlush();
}

bool WaylandOutputSurface::create()
{
    const WaylandOutput* output = m_display.output(m_outputName);
    if (!output) {
        m_error = "the output has gone";
        return false;
    }
    m_surface = wl_compositor_create_surface(m_display.compositor());
    // Both or neither: a whole-number buffer scale cannot express a fraction, so a preferred scale
    // is of use only with a viewport to map the buffer.
    if (m_display.fractionalScale() && m_display.viewporter()) {
        m_viewport = wp_viewporter_get_viewport(m_display.viewporter(), m_surface);
        m_fractionalScale = wp_fractional_scale_manager_v1_get_fractional_scale(m_display.fractionalScale(), m_surface);
        wp_fractional_scale_v1_add_listener(m_fractionalScale, &kFractionalScaleListener, this);
    }
    if (m_display.layerShell()) {
        m_layerSurface = zwlr_layer_shell_v1_get_layer_surface(m_display.layerShell(), m_surface, output->output,
                                                               ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "lumbra");
        zwlr_layer_surface_v1_add_listener(m_layerSurface, &kLayerListener, this);
        // Zero leaves the size to the compositor, which the protocol allows only together with
        // anchors on opposite edges, as set next. The configure event then brings the real size.
        zwlr_layer_surface_v1_set_size(m_layerSurface, 0, 0);
        zwlr_layer_surface_v1_set_anchor(m_layerSurface,
                                         ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                             ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // Over panels and docks too, which keep their reserved space otherwise.
        zwlr_layer_surface_v1_set_exclusive_zone(m_layerSurface, -1);
        // Gives the surface the keyboard without a click, so that key presses arrive at all.
        zwlr_layer_surface_v1_set_keyboard_interactivity(m_layerSurface,
                                                         ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else if (m_display.windowManager()) {
        m_xdgSurface = xdg_wm_base_get_xdg_surface(m_display.windowManager(), m_surface);
        xdg_surface_add_listener(m_xdgSurface, &kXdgSurfaceListener, this);
        m_toplevel = xdg_surface_get_toplevel(m_xdgSurface);
        xdg_toplevel_add_listener(m_toplevel, &kToplevelListener, this);
        xdg_toplevel_set_title(m_toplevel, "Lumbra Screensaver");
        xdg_toplevel_set_app_id(m_toplevel, "lumbra");
        xdg_toplevel_set_fullscreen(m_toplevel, output->output);
    } else {
        m_error = "the Wayland compositor offers neither the layer shell nor xdg-shell";
        return false;
    }
    // This first commit carries no buffer. It asks for the configure event, and attaching a buffer
    // before that has been acknowledged is a protocol error.
    wl_surface_commit(m_surface);
    // One round trip normally brings the configure; the others allow for a compositor that answers
    // later. A closed surface or a broken connection ends the wait early.
    for (int tries = 0; tries < 10 && !m_configured && !m_closed; ++tries)
        if (!m_display.roundtrip())
            break;
    if (!m_configured) {
        m_error = "the Wayland compositor did not place the surface";
        return false;
    }
    // The configure has already run updateBufferSize(), so the window starts with the right size
    // in pixels.
    m_eglWindow = wl_egl_window_create(m_surface, m_pixelWidth, m_pixelHeight);
    return m_eglWindow != nullptr;
}

// Until a preferred scale has come, or without a viewport, the output's whole-number scale holds,
// and 1 once the output has gone. A value of 150 gives 1.25.
double WaylandOutputSurface::scale() const
{
    if (m_viewport && m_scale120 > 0)
        return m_scale120 / 120.0;
    const WaylandOutput* output = m_display.output(m_outputName);
    return output ? output->scale : 1;
}

void WaylandOutputSurface::configured(std::uint32_t serial, std::int32_t width, std::int32_t height)
{
    // The acknowledgement must go out before the commit that answers this configure; that commit
    // comes with the next buffer swap.
    if (m_layerSurface)
        zwlr_layer_surface_v1_ack_configure(m_layerSurface, serial);
    else if (m_xdgSurface)
        xdg_surface_ack_configure(m_xdgSurface, serial);
    const WaylandOutput* output = m_display.output(m_outputName);
    // A size of 0 leaves it to us: the output's whole size.
    if ((width <= 0 || height <= 0) && output) {
        // The mode is in pixels and the surface's size in logical units: 3840 x 2160 at scale 2
        // becomes 1920 x 1080.
        const int outputScale = std::max(output->scale, 1);
        width = output->pixelWidth / outputScale;
        height = output->pixelHeight / outputScale;
    }
    // At least 1, because neither a viewport nor an EGL window accepts a size of 0.
    m_logicalWidth = std::max(width, 1);
    m_logicalHeight = std::max(height, 1);
    // Must be set before the call below, which does nothing for a surface not yet configured.
    m_configured = true;
    updateBufferSize();
}

// Matters when the output's whole-number scale changes; under a fractional scale the result does
// not depend on the output. The logical size stays until the next configure.
void WaylandOutputSurface::outputChanged() { updateBufferSize(); }

// May come before the first configure; the value is then only stored, and configured() applies it.
void WaylandOutputSurface::preferredScale(std::uint32_t scale120)
{
    m_scale120 = scale120;
    updateBufferSize();
}

void WaylandOutputSurface::updateBufferSize()
{
    if (!m_configured)
        return;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (m_viewport && m_scale120 > 0) {
        // A fractional scale: the buffer has the output's pixels, the viewport maps it onto the logical size.
        width = static_cast<std::int32_t>(std::lround(m_logicalWidth * (m_scale120 / 120.0)));
        // With a logical size of 1536 x 864 and a value of 150, the buffer becomes 1920 x 1080.
        height = static_cast<std::int32_t>(std::lround(m_logicalHeight * (m_scale120 / 120.0)));
        // An earlier pass, before the preferred scale was known, may have set a larger factor;
        // from now on the viewport alone does the mapping.
        wl_surface_set_buffer_scale(m_surface, 1);
        wp_viewport_set_destination(m_viewport, m_logicalWidth, m_logicalHeight);
    } else {
        const WaylandOutput* output = m_display.output(m_outputName);
        const std::int32_t factor = output ? std::max(output->scale, 1) : 1;
        width = m_logicalWidth * factor;
        height = m_logicalHeight * factor;
        // Like the viewport's size, this takes effect with the next commit, together with a buffer
        // that fits it. A logical 1920 x 1080 with factor 2 needs 3840 x 2160 pixels.
        wl_surface_set_buffer_scale(m_surface, factor);
    }
    // Checked only after the scale was set, because the scale can change while the pixels do not:
    // 1920 x 1080 at 2 and 3840 x 2160 at 1 need the same buffer.
    if (width == m_pixelWidth && height == m_pixelHeight)
        return;
    m_pixelWidth = width;
    m_pixelHeight = height;
    // Before create() has made the window, the stored size is enough, as the window is made with
    // it.
    if (m_eglWindow) {
        wl_egl_window_resize(m_eglWindow, width, height, 0, 0);
        if (m_onResize)
            m_onResize();
    }
}

void WaylandOutputSurface::closed()
{
    // Ends the wait in create() and stops further swaps; the Wayland and EGL objects stay until
    // they are destroyed.
    m_closed = true;
    if (m_onClosed)
        m_onClosed();
}

void WaylandOutputSurface::frameDone()
{
    if (m_frameCallback)
        wl_callback_destroy(m_frameCallback);
    // A callback fires once, so it is dropped and the pending mark cleared before the handler
    // runs. The handler may then draw and call swapBuffers() directly, which asks for a new one.
    m_frameCallback = nullptr;
    m_framePending = false;
    if (m_onFrame)
        m_onFrame();
}

bool WaylandOutputSurface::createContext(int samples)
{
    // Starting afresh lets the caller ask again with another number of samples; the EGL window is
    // kept for that.
    destroyContext();
    auto display = static_cast<EGLDisplay>(m_display.eglDisplay());
    // EGL's default is OpenGL ES, so desktop OpenGL has to be bound on this thread before a
    // context is created.
    if (!display || !m_eglWindow || !eglBindAPI(EGL_OPENGL_API))
        return false;
    // Sizes given here are minimums, so deeper configurations come back as well. With 4 samples
    // the last two pairs ask for 1 buffer and 4 samples; with 0 or less both are 0.
    const std::array<EGLint, 21> attributes = {
        EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
        EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 0,
        EGL_SAMPLE_BUFFERS, samples > 0 ? 1 : 0, EGL_SAMPLES, samples > 0 ? samples : 0, EGL_NONE};
    std::array<EGLConfig, 64> configs{};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes.data(), configs.data(), configs.size(), &count) || count < 1)
        return false;
    // EGL lists the deepest colours first (10 bits a channel), but our
    // pictures have 8, so a deeper buffer only costs the compositor a
    // conversion of every frame: the choice is ours, 8 bits a channel and
    // without alpha, which would let the compositor show through where
    // scenes blend; else the nearest to that.
    const auto attribute = [display](EGLConfig config, EGLint name) {
        EGLint value = 0;
        eglGetConfigAttrib(display, config, name, &value);
        return value;
    };
    // Colour depth outweighs alpha: 8 bits without alpha scores 0, 8 bits with alpha 1, other
    // depths without alpha 2 and with alpha 3. Among equals the first wins, so EGL's own order
    // decides.
    const auto misfit = [&attribute](EGLConfig config) {
        const bool eightBits = attribute(config, EGL_RED_SIZE) == 8 && attribute(config, EGL_GREEN_SIZE) == 8 &&
                               attribute(config, EGL_BLUE_SIZE) == 8;
        return (eightBits ? 0 : 2) + (attribute(config, EGL_ALPHA_SIZE) == 0 ? 0 : 1);
    };
    EGLConfig chosen = *std::min_element(configs.begin(), configs.begin() + count,
                                         [&misfit](EGLConfig a, EGLConfig b) { return misfit(a) < misfit(b); });
    const std::array<EGLint, 3> compatibility = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, compatibility.data());
    // A driver that refuses the profile gets a second try with EGL's defaults.
    if (context == EGL_NO_CONTEXT)
        context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT)
        return false;
    EGLSurface surface = eglCreatePlatformWindowSurface(display, chosen, m_eglWindow, nullptr);
    if (surface == EGL_NO_SURFACE) {
        // The members are not set yet, so destroyContext() would not find this context.
        eglDestroyContext(display, context);
        return false;
    }
    // makeCurrent() reads these members, and destroyContext() cleans up from them if it fails. The
    // context must be current before the swap interval is set, as that applies to the thread's
    // current surface.
    m_eglConfig = chosen;
    m_eglContext = context;
    m_eglSurface = surface;
    if (!makeCurrent()) {
        destroyContext();
        return false;
    }
    // The swap never waits: frame callbacks pace the frames, and the event loop keeps running.
    eglSwapInterval(display, 0);
    return true;
}

void WaylandOutputSurface::destroyContext()
{
    auto display = static_cast<EGLDisplay>(m_display.eglDisplay());
    if (!display || !m_eglContext)
        return;
    // EGL puts off destroying what is still current, so the context is released first. This covers
    // the calling thread only; one current on another thread lives until it is released there.
    if (eglGetCurrentContext() == m_eglContext)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_eglSurface)
        eglDestroySurface(display, m_eglSurface);
    eglDestroyContext(display, m_eglContext);
    m_eglSurface = nullptr;
    m_eglContext = nullptr;
    m_eglConfig = nullptr;
}

bool WaylandOutputSurface::makeCurrent()
{
    auto display = static_cast<EGLDisplay>(m_display.eglDisplay());
    return display && m_eglContext && eglMakeCurrent(display, m_eglSurface, m_eglSurface, m_eglContext);
}

// Keeps the context usable for work on its own objects, such as textures and framebuffers, without
// touching the window. It returns false where the driver cannot do without a surface.
bool WaylandOutputSurface::makeCurrentWithoutSurface()
{
    auto display = static_cast<EGLDisplay>(m_display.eglDisplay());
    return display && m_eglContext && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_eglContext);
}

void WaylandOutputSurface::swapBuffers()
{
    auto display = static_cast<EGLDisplay>(m_display.eglDisplay());
    if (!display || !m_eglSurface || m_closed)
        return;
    // The request must precede the swap, whose commit it belongs to. A callback still unanswered
    // is kept, so swapping faster than the compositor shows frames does not pile them up. A
    // compositor may hold the answer back while the surface is hidden, and the frame then stays
    // pending.
    if (!m_frameCallback) {
        m_frameCallback = wl_surface_frame(m_surface);
        wl_callback_add_listener(m_frameCallback, &kFrameListener, this);
    }
    m_framePending = true;
    eglSwapBuffers(display, m_eglSurface);
}

// The names come as one string separated by spaces, and empty without an EGL display.
std::string WaylandOutputSurface::extensions() const
{
    auto display = static_cast<EGLDisplay>(const_cast<WaylandDisplay&>(m_display).eglDisplay());
    const char* names = display ? eglQueryString(display, EGL_EXTENSIONS) : nullptr;
    return names ? names : "";
}

} // namespace lumbra::inline platform
