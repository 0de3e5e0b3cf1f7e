#pragma once
#include <string>
#include <vector>

namespace lumbra::inline platform {

// True when the process runs as a native Wayland client: WAYLAND_DISPLAY
// names a compositor, and neither QT_QPA_PLATFORM nor Qt's -platform
// argument asks for another platform (xcb: X11, through XWayland or not).
// arguments: the process's, program name excluded.
bool waylandSessionWanted(const std::vector<std::string>& arguments);

// Where the Wayland session is wanted and nothing chose Qt's platform, Qt
// is pointed at its Wayland platform (X11 where Qt has none), so that the
// dialogs it shows are native Wayland windows too. Before the application object.
void chooseQtPlatformForSession(const std::vector<std::string>& arguments);

} // namespace lumbra::inline platform
