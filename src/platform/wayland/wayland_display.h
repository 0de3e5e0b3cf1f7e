#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_output;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_surface;
struct wl_shm;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace lumbra::inline platform {

class WaylandDisplay;

// One output of the compositor as its wl_output describes it.
struct WaylandOutput {
    // The registry's name of the output: the same for every client of the compositor.
    std::uint32_t globalName = 0;
    wl_output* output = nullptr;
    std::string name;
    // Position in the compositor's space and the current mode's size in pixels.
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    std::int32_t scale = 1;
    // True once the compositor has described it whole.
    bool described = false;
    WaylandDisplay* owner = nullptr;
};

// What the seat reports that matters to a saver.
struct WaylandInputHandlers {
    // A pointer button pressed.
    std::function<void()> button;
    // A key pressed that makes a character in the keyboard's layout.
    std::function<void()> characterKey;
    // The pointer entered or moved over surface (null when the compositor named
    // none: see pointerMoved); x and y in that surface's coordinates.
    std::function<void(wl_surface* surface, double x, double y)> pointerMoved;
};

// Our connection to the Wayland compositor: the globals that show mode uses,
// the outputs as they come and go, and the seat's input, which it reports
// through handlers. Its pointer's cursor is hidden over our surfaces. The
// caller's event loop watches fd() and calls dispatch (see below).
class WaylandDisplay {
public:
    WaylandDisplay();
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    // Connects to the compositor of WAYLAND_DISPLAY and learns its globals
    // and outputs. False (with the reason in error()) when it cannot.
    bool connect();
    const std::string& error() const { return m_error; }

    // The socket to watch for reading.
    int fd() const;
    // Reads what the socket holds and dispatches it; false when the connection broke.
    bool readAndDispatch();
    // Dispatches what others (EGL) have read, and sends what is queued: to be
    // called before the event loop waits. False when the connection broke.
    bool dispatchPendingAndFlush();
    // Waits for the compositor to have handled every request so far.
    bool roundtrip();

    // The outputs described so far, in the order the compositor announced them.
    const std::vector<std::unique_ptr<WaylandOutput>>& outputs() const { return m_outputs; }
    const WaylandOutput* output(std::uint32_t globalName) const;
    // Called once an output has been described, and again when its description changes.
    void setOutputHandlers(std::function<void(const WaylandOutput&)> changed,
                           std::function<void(std::uint32_t globalName)> removed);
    void setInputHandlers(WaylandInputHandlers handlers) { m_input = std::move(handlers); }
    bool hasSeat() const { return m_seat != nullptr; }

    wl_display* display() const { return m_display; }
    wl_compositor* compositor() const { return m_compositor; }
    zwlr_layer_shell_v1* layerShell() const { return m_layerShell; }
    xdg_wm_base* windowManager() const { return m_windowManager; }
    wp_viewporter* viewporter() const { return m_viewporter; }
    wp_fractional_scale_manager_v1* fractionalScale() const { return m_fractionalScale; }
    zwlr_screencopy_manager_v1* screencopy() const { return m_screencopy; }
    wl_shm* shm() const { return m_shm; }
    // The EGL display of the connection (made on first use); null when EGL has none.
    void* eglDisplay();

    // Listener entry points (wl_registry, wl_output, wl_seat, ...): not for callers.
    void globalAdded(wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version);
    void globalRemoved(std::uint32_t name);
    void outputDone(WaylandOutput& output);
    void seatCapabilities(std::uint32_t capabilities);
    void pointerEntered(std::uint32_t serial, wl_surface* surface, double x, double y);
    void pointerMoved(double x, double y);
    void pointerButton(std::uint32_t state);
    void keymap(std::uint32_t format, int fd, std::uint32_t size);
    void key(std::uint32_t key, std::uint32_t state);
    void modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);

private:
    wl_display* m_display = nullptr;
    wl_registry* m_registry = nullptr;
    wl_compositor* m_compositor = nullptr;
    zwlr_layer_shell_v1* m_layerShell = nullptr;
    xdg_wm_base* m_windowManager = nullptr;
    wp_viewporter* m_viewporter = nullptr;
    wp_fractional_scale_manager_v1* m_fractionalScale = nullptr;
    zwlr_screencopy_manager_v1* m_screencopy = nullptr;
    wl_shm* m_shm = nullptr;
    wl_seat* m_seat = nullptr;
    std::uint32_t m_seatName = 0;
    wl_pointer* m_pointer = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    wl_surface* m_pointerSurface = nullptr;
    xkb_context* m_xkbContext = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_keyState = nullptr;
    void* m_eglDisplay = nullptr;
    bool m_eglTried = false;
    std::vector<std::unique_ptr<WaylandOutput>> m_outputs;
    std::function<void(const WaylandOutput&)> m_outputChanged;
    std::function<void(std::uint32_t)> m_outputRemoved;
    WaylandInputHandlers m_input;
    std::string m_error;
};

} // namespace lumbra::inline platform
