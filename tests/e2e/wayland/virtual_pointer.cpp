// virtual_pointer move DX DY | moveto X Y WIDTH HEIGHT | click: moves (by
// DX, DY, or to X, Y of a layout of WIDTH x HEIGHT) or clicks a pointer
// device of its own on the compositor of WAYLAND_DISPLAY (a headless
// compositor has no input device of its own), so that tests can dismiss the
// saver and press the dialog's buttons with it.

#include <wayland-client.h>
#include <wlr-virtual-pointer-unstable-v1-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

const wl_registry_listener kRegistryListener = {
    .global = [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
        auto* globals = static_cast<Globals*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
            globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
            globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    },
    .global_remove = [](void*, wl_registry*, std::uint32_t) {},
};

int usage()
{
    std::fprintf(stderr, "usage: virtual_pointer move DX DY | moveto X Y WIDTH HEIGHT | click\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    const std::string action = argv[1];
    if ((action == "move" && argc != 4) || (action == "moveto" && argc != 6) ||
        (action != "move" && action != "moveto" && action != "click"))
        return usage();
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual_pointer: no Wayland compositor\n");
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
    // A new device reaches clients as a seat capability, and each makes its
    // wl_pointer only once it has read that: events sent before then are lost
    // to it. A real pointer exists long before a hand moves it, so this one
    // waits a moment before it is used.
    wl_display_roundtrip(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    constexpr std::uint32_t kLeftButton = 0x110; // BTN_LEFT
    if (action == "move") {
        // In two steps, as a hand moves it: a pointer that was over no surface
        // first enters one, and only then moves over it.
        for (std::uint32_t step = 0; step < 2; ++step) {
            zwlr_virtual_pointer_v1_motion(pointer, step * 20, wl_fixed_from_double(std::atof(argv[2]) / 2),
                                           wl_fixed_from_double(std::atof(argv[3]) / 2));
            zwlr_virtual_pointer_v1_frame(pointer);
            wl_display_roundtrip(display);
        }
    } else if (action == "moveto") {
        const auto number = [](const char* text) { return static_cast<std::uint32_t>(std::atoi(text)); };
        zwlr_virtual_pointer_v1_motion_absolute(pointer, 0, number(argv[2]), number(argv[3]), number(argv[4]),
                                                number(argv[5]));
    } else {
        // A motion of nothing first: the compositor gives the pointer's focus to the surface
        // under it (one mapped since the pointer last moved has none yet), which gets the click.
        zwlr_virtual_pointer_v1_motion(pointer, 0, 0, 0);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        zwlr_virtual_pointer_v1_button(pointer, 0, kLeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
        zwlr_virtual_pointer_v1_frame(pointer);
        zwlr_virtual_pointer_v1_button(pointer, 1, kLeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
