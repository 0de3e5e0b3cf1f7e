#pragma once
#include <cstdint>
#include <string>

class QWindow;

namespace lumbra::inline platform {

// Makes a child window (OpenGL surface) of the foreign window with the given
// X11 id, at (x, y) with the given size, and shows it. On failure shows
// "Window creation error." and returns false with handle null. With
// inputThrough, clicks, keys and pointer movement pass through it to the
// parent, from the moment it is shown.
bool createGlChildWindow(std::uint64_t parent, std::int32_t width, std::int32_t height, QWindow*& handle,
                     const std::string& title = std::string(), std::int32_t x = 0, std::int32_t y = 0,
                     bool inputThrough = false);

// Destroys a window made by createGlChildWindow, when not null, and sets it to
// null. The view's context goes with the view (GlView), before this.
void destroyGlChildWindow(QWindow*& handle);

} // namespace lumbra::inline platform
