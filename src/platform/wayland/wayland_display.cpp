/*
 * Keeps one client connection to the Wayland compositor and turns its events into plain calls. The
 * listener tables get the object as their data pointer and forward what matters: the registry's
 * events bind the globals, an output's events fill its own record, and the seat's events make or
 * drop the pointer and keyboard, whose input ends in the caller's handlers. Handlers run inside a
 * dispatch, so within connect(), roundtrip(), readAndDispatch() or dispatchPendingAndFlush(), on
 * the thread that called it. connect() has to come before the reading and dispatching calls.
 */
#include "platform/wayland/wayland_display.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fractional-scale-v1-client.h>
#include <viewporter-client.h>
#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1-client.h>
#include <wlr-screencopy-unstable-v1-client.h>
#include <xdg-shell-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lumbra::inline platform {

namespace {

WaylandDisplay& displayOf(void* data) { return *static_cast<WaylandDisplay*>(data); }

// Binds at the lower of both versions. Asking for more than was offered is a protocol error, and a
// version above the wanted one could send events the listener tables have no entry for. Offered 6
// and wanted 4 gives 4; offered 3 gives 3.
template <typename Proxy>
Proxy* bindGlobal(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
                  std::uint32_t offered, std::uint32_t wanted)
{
    return static_cast<Proxy*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

const wl_registry_listener kRegistryListener = {
    .global = [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                 std::uint32_t version) { displayOf(data).globalAdded(registry, name, interface, version); },
    .global_remove = [](void* data, wl_registry*, std::uint32_t name) { displayOf(data).globalRemoved(name); },
};

WaylandOutput& outputOf(void* data) { return *static_cast<WaylandOutput*>(data); }

// The events write straight into the record, so between the first event of a change and its done
// the record can mix old and new values.
const wl_output_listener kOutputListener = {
    .geometry = [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                   const char*, const char*, std::int32_t) {
        outputOf(data).x = x;
        outputOf(data).y = y;
    },
    .mode = [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
        // A compositor may also list modes that are not in use; those must not overwrite the size.
        if (flags & WL_OUTPUT_MODE_CURRENT) {
            outputOf(data).pixelWidth = width;
            outputOf(data).pixelHeight = height;
        }
    },
    .done =
        [](void* data, wl_output*) {
            auto& output = outputOf(data);
            // Done closes a batch of events, so the handler is told only now, when position, mode
            // and scale fit together.
            output.described = true;
            if (output.owner)
                output.owner->outputDone(output);
        },
    .scale = [](void* data, wl_output*, std::int32_t factor) { outputOf(data).scale = std::max(factor, 1); },
    .name = [](void* data, wl_output*, const char* name) { outputOf(data).name = name ? name : ""; },
    .description = [](void*, wl_output*, const char*) {},
};

// An unanswered ping makes the compositor take the program for hung, so the event loop has to keep
// dispatching even when nothing is drawn.
const xdg_wm_base_listener kWindowManagerListener = {
    .ping = [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const wl_seat_listener kSeatListener = {
    .capabilities = [](void* data, wl_seat*, std::uint32_t capabilities) {
        displayOf(data).seatCapabilities(capabilities);
    },
    .name = [](void*, wl_seat*, const char*) {},
};

// Events nobody needs still have an entry, because libwayland aborts when one arrives whose entry
// is null. The seat is bound at version 5 at most, so axis_value120, which came with version 8, is
// not sent.
const wl_pointer_listener kPointerListener = {
    .enter = [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        // Coordinates travel as fixed point with 8 fractional bits: a raw 2688 is 2688 / 256 =
        // 10.5.
        displayOf(data).pointerEntered(serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
    },
    .leave = [](void*, wl_pointer*, std::uint32_t, wl_surface*) {},
    .motion = [](void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        displayOf(data).pointerMoved(wl_fixed_to_double(x), wl_fixed_to_double(y));
    },
    .button = [](void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t state) {
        displayOf(data).pointerButton(state);
    },
    .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
};

// Keys already held when the focus arrives come with enter and are ignored, so only fresh presses
// count. Key repeat is left to the client at this version, and with repeat_info ignored a held key
// is reported once.
const wl_keyboard_listener kKeyboardListener = {
    .keymap = [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        displayOf(data).keymap(format, fd, size);
    },
    .enter = [](void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, std::uint32_t, wl_surface*) {},
    .key = [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        displayOf(data).key(key, state);
    },
    .modifiers = [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                    std::uint32_t locked, std::uint32_t group) {
        displayOf(data).modifiers(depressed, latched, locked, group);
    },
    .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
};

} // namespace

WaylandDisplay::WaylandDisplay() = default;

// EGL goes first, since its display was made from this connection and may still use it; the
// connection goes last. Surfaces made on it must be gone before, as their destructor sends
// requests through it.
WaylandDisplay::~WaylandDisplay()
{
    if (m_eglDisplay)
        eglTerminate(static_cast<EGLDisplay>(m_eglDisplay));
    if (m_keyState)
        xkb_state_unref(m_keyState);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_xkbContext)
        xkb_context_unref(m_xkbContext);
    if (m_display)
        wl_display_disconnect(m_display);
}

bool WaylandDisplay::connect()
{
    // Without a name libwayland takes WAYLAND_DISPLAY, or wayland-0 when that is unset.
    m_display = wl_display_connect(nullptr);
    if (!m_display) {
        m_error = std::string("cannot connect to the Wayland compositor: ") + std::strerror(errno);
        return false;
    }
    m_registry = wl_display_get_registry(m_display);
    // The listener must be in place before the first round trip, as events for an object without
    // one are dropped. That trip only binds the outputs and the seat; their own events answer the
    // binding and need the second.
    wl_registry_add_listener(m_registry, &kRegistryListener, this);
    // The globals, then what the outputs and the seat say about themselves.
    if (!roundtrip() || !roundtrip()) {
        m_error = "the Wayland compositor broke the connection while it was being set up";
        return false;
    }
    // Only this global is required here, as no surface can be made without it. The others may stay
    // null, and their users check for that.
    if (!m_compositor) {
        m_error = "the Wayland compositor offers no wl_compositor";
        return false;
    }
    return true;
}

// Without a connection the result is -1, which poll() skips.
int WaylandDisplay::fd() const { return m_display ? wl_display_get_fd(m_display) : -1; }

// The connection may have other readers, such as EGL, so a read is announced before it is done.
// The announcement fails while events are still queued; then nothing is read and the queued ones
// are dispatched. The socket stays readable, so the event loop comes back for the rest.
bool WaylandDisplay::readAndDispatch()
{
    if (wl_display_prepare_read(m_display) == 0) {
        // This ends the announced read even when it fails; one left open would keep other reading
        // threads waiting.
        if (wl_display_read_events(m_display) < 0)
            return false;
    }
    return wl_display_dispatch_pending(m_display) >= 0;
}

bool WaylandDisplay::dispatchPendingAndFlush()
{
    // Dispatching comes before the flush, so that requests made by the handlers are sent in the
    // same call.
    if (wl_display_dispatch_pending(m_display) < 0)
        return false;
    // A full socket (EAGAIN) is tried again before the next wait.
    return wl_display_flush(m_display) >= 0 || errno == EAGAIN;
}

// Blocks until the answer is there and dispatches meanwhile, so output and input handlers may run
// before it returns.
bool WaylandDisplay::roundtrip() { return m_display && wl_display_roundtrip(m_display) >= 0; }

// Null once the output has gone. Holders should keep the number and look it up again, because the
// record is freed in globalRemoved().
const WaylandOutput* WaylandDisplay::output(std::uint32_t globalName) const
{
    for (const auto& output : m_outputs)
        if (output->globalName == globalName)
            return output.get();
    return nullptr;
}

// Nothing is replayed: outputs described before the handlers were set, as during connect(), have
// to be read from outputs().
void WaylandDisplay::setOutputHandlers(std::function<void(const WaylandOutput&)> changed,
                                       std::function<void(std::uint32_t)> removed)
{
    m_outputChanged = std::move(changed);
    m_outputRemoved = std::move(removed);
}

// Runs for the globals present at the start and again for later ones, such as a monitor plugged
// in. The name is the registry's number for the global, which the binding needs; interfaces not
// listed here stay unbound.
void WaylandDisplay::globalAdded(wl_registry* registry, std::uint32_t name, const char* interface,
                                 std::uint32_t version)
{
    const std::string_view kind(interface);
    if (kind == wl_compositor_interface.name) {
        m_compositor = bindGlobal<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (kind == zwlr_layer_shell_v1_interface.name) {
        m_layerShell = bindGlobal<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 4);
    } else if (kind == xdg_wm_base_interface.name) {
        m_windowManager = bindGlobal<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(m_windowManager, &kWindowManagerListener, this);
    } else if (kind == wp_viewporter_interface.name) {
        m_viewporter = bindGlobal<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    } else if (kind == wp_fractional_scale_manager_v1_interface.name) {
        m_fractionalScale = bindGlobal<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (kind == zwlr_screencopy_manager_v1_interface.name) {
        m_screencopy =
            bindGlobal<zwlr_screencopy_manager_v1>(registry, name, &zwlr_screencopy_manager_v1_interface, version, 3);
    } else if (kind == wl_shm_interface.name) {
        m_shm = bindGlobal<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (kind == wl_seat_interface.name && !m_seat) {
        // One seat is what a saver needs: the first the compositor names.
        m_seat = bindGlobal<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        // A removal carries only this number, so it is kept to recognise the seat in
        // globalRemoved().
        m_seatName = name;
        wl_seat_add_listener(m_seat, &kSeatListener, this);
    } else if (kind == wl_output_interface.name) {
        // The record lives on the heap, so its address stays the same while the list grows and can
        // serve as the listener's data. The owner is set before the listener, whose done event
        // uses it.
        auto output = std::make_unique<WaylandOutput>();
        output->globalName = name;
        output->output = bindGlobal<wl_output>(registry, name, &wl_output_interface, version, 4);
        m_outputs.push_back(std::move(output));
        WaylandOutput& added = *m_outputs.back();
        added.owner = this;
        wl_output_add_listener(added.output, &kOutputListener, &added);
    }
}

void WaylandDisplay::globalRemoved(std::uint32_t name)
{
    const auto found = std::find_if(m_outputs.begin(), m_outputs.end(),
                                    [name](const auto& output) { return output->globalName == name; });
    if (found != m_outputs.end()) {
        // The record leaves the list before the handler runs, so output() already answers null for
        // it, but it lives on to the end of this block because its proxy must still be released.
        std::unique_ptr<WaylandOutput> gone = std::move(*found);
        m_outputs.erase(found);
        if (m_outputRemoved)
            m_outputRemoved(name);
        // Release tells the compositor that we are finished with the output. It exists from
        // version 3 on, and an older object would answer it with a protocol error, so that one is
        // dropped on our side only.
        if (wl_output_get_version(gone->output) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
            wl_output_release(gone->output);
        else
            wl_output_destroy(gone->output);
        return;
    }
    if (name == m_seatName && m_seat) {
        // No capabilities means both devices are dropped by the usual path, before the seat they
        // came from. With m_seat null, globalAdded() can take a seat that is announced later.
        seatCapabilities(0);
        wl_seat_destroy(m_seat);
        m_seat = nullptr;
    }
}

void WaylandDisplay::outputDone(WaylandOutput& output)
{
    if (m_outputChanged)
        m_outputChanged(output);
}

// The event gives the whole set, not a change, so it is compared with the devices held. With
// pointer as 1 and keyboard as 2, a 3 followed by a 2 drops the pointer and leaves the keyboard
// alone; the same set twice does nothing.
void WaylandDisplay::seatCapabilities(std::uint32_t capabilities)
{
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !m_pointer) {
        m_pointer = wl_seat_get_pointer(m_seat);
        wl_pointer_add_listener(m_pointer, &kPointerListener, this);
    } else if (!pointer && m_pointer) {
        wl_pointer_destroy(m_pointer);
        m_pointer = nullptr;
    }
    if (keyboard && !m_keyboard) {
        m_keyboard = wl_seat_get_keyboard(m_seat);
        wl_keyboard_add_listener(m_keyboard, &kKeyboardListener, this);
    } else if (!keyboard && m_keyboard) {
        wl_keyboard_destroy(m_keyboard);
        m_keyboard = nullptr;
    }
}

// Hiding the cursor needs the serial of this very enter event, so it is done anew on each one. The
// entry goes to the same handler as motion, so a call there does not prove that the pointer moved.
void WaylandDisplay::pointerEntered(std::uint32_t serial, wl_surface* surface, double x, double y)
{
    // No cursor over our surfaces.
    wl_pointer_set_cursor(m_pointer, serial, nullptr, 0, 0);
    // Motion events name no surface, so pointerMoved() takes it from here.
    m_pointerSurface = surface;
    if (m_input.pointerMoved)
        m_input.pointerMoved(surface, x, y);
}

void WaylandDisplay::pointerMoved(double x, double y)
{
    // Motion comes only over our own surfaces, also when no enter came first: a
    // compositor gives none to a pointer made after its surface had the focus
    // (a first pointer device that appears while the saver runs).
    if (m_input.pointerMoved)
        m_input.pointerMoved(m_pointerSurface, x, y);
}

// Releases are dropped, so a click is reported once, for whichever button.
void WaylandDisplay::pointerButton(std::uint32_t state)
{
    if (state == WL_POINTER_BUTTON_STATE_PRESSED && m_input.button)
        m_input.button();
}

// The descriptor is ours from here on and is closed on each path.
void WaylandDisplay::keymap(std::uint32_t format, int fd, std::uint32_t size)
{
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // A mapping stays valid after its descriptor is closed.
    close(fd);
    if (text == MAP_FAILED)
        return;
    if (!m_xkbContext)
        m_xkbContext = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    // The length stops at the text's terminator, which the announced size normally includes: a
    // size of 5 holding four characters gives 4. The bound also ends the search when there is no
    // terminator.
    xkb_keymap* keymap = m_xkbContext ? xkb_keymap_new_from_buffer(m_xkbContext, static_cast<const char*>(text),
                                                                   strnlen(static_cast<const char*>(text), size),
                                                                   XKB_KEYMAP_FORMAT_TEXT_V1,
                                                                   XKB_KEYMAP_COMPILE_NO_FLAGS)
                                      : nullptr;
    // The compiled keymap keeps nothing of the text, so the mapping can go.
    munmap(text, size);
    // A keymap that does not compile leaves the previous one in use.
    if (!keymap)
        return;
    if (m_keyState)
        xkb_state_unref(m_keyState);
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    // The new state starts with no modifiers and the first layout, until modifiers() brings the
    // current ones.
    m_keyState = xkb_state_new(m_keymap);
}

void WaylandDisplay::key(std::uint32_t key, std::uint32_t state)
{
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED || !m_input.characterKey)
        return;
    // Without a keymap no key can be told to make a character; any key then counts.
    if (!m_keyState) {
        m_input.characterKey();
        return;
    }
    // Only the returned length matters, so the buffer's size does not. The A key is 30 in evdev
    // and 38 in XKB and gives one byte; Shift or F1 gives 0. Escape and Enter count too, as they
    // make control characters.
    char text[16];
    // Wayland's key codes are evdev codes; XKB's are 8 higher.
    if (xkb_state_key_get_utf8(m_keyState, key + 8, text, sizeof text) > 0)
        m_input.characterKey();
}

// The compositor tracks the modifiers, so they are copied whole rather than derived from key
// presses. The effective layout goes into the last argument alone, since the three layout parts
// are added up.
void WaylandDisplay::modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                               std::uint32_t group)
{
    if (m_keyState)
        xkb_state_update_mask(m_keyState, depressed, latched, locked, 0, 0, group);
}

// A failed attempt is remembered and not repeated, so later calls return null at once. A call
// without a connection does not count as an attempt.
void* WaylandDisplay::eglDisplay()
{
    if (!m_eglTried && m_display) {
        m_eglTried = true;
        EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, m_display, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr))
            m_eglDisplay = display;
    }
    return m_eglDisplay;
}

} // namespace lumbra::inline platform
