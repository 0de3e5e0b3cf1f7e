#pragma once
#include <QImage>
#include <cstdint>
#include <string>
#include <utility>

namespace lumbra::inline platform {

// A picture of the primary screen, also put on the clipboard. A null image
// when there is no screen to grab or the grab gives nothing, with problem
// saying which.
QImage captureDesktop(std::string& problem);

// The primary screen's size in device pixels; 0 x 0 when there is no screen
// (or no graphical application) to ask.
std::pair<std::int32_t, std::int32_t> primaryScreenPixels();

} // namespace lumbra::inline platform
