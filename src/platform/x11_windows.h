#pragma once
#include <cstdint>

class QImage;

namespace lumbra::inline platform {

// Facts about other windows of the X11 display. Every function answers
// "no" when there is no X11 display.

// True when the X display named by $DISPLAY can be opened.
bool x11DisplayAvailable();

// True when there is an active window (_NET_ACTIVE_WINDOW) whose outer size
// equals the primary screen's size. Its position is not compared.
bool foregroundIsFullScreen();

// True when the window exists and is viewable (mapped, with mapped parents).
// A window that no longer exists counts as hidden.
bool hostWindowVisible(std::uint64_t window);

// The window's client size; false when the window does not exist.
bool hostClientSize(std::uint64_t window, int& width, int& height);


// Puts the picture at the window's top left corner. False when the window is
// gone or its visual is not 24-bit true colour; an X error on the way (the
// window going while the picture travels) is no fault.
bool putPictureInWindow(std::uint64_t window, const QImage& picture);

// The root window of the default screen; 0 without an X11 display.
std::uint64_t rootWindowId();

} // namespace lumbra::inline platform
