#pragma once
#include <QImage>
#include <cstdint>
#include <string>

namespace lumbra::inline platform {

class WaylandDisplay;

// What one output shows now, copied through the compositor's screen copy
// (zwlr_screencopy_manager_v1) into shared memory: the desktop picture a
// saver shows behind its scenes, taken before its surface covers the output.
// A null image when the compositor offers no screen copy, refuses it, or
// gives a pixel format we do not read, with problem saying which.
QImage copyWaylandOutput(WaylandDisplay& display, std::uint32_t outputName, std::string& problem);

} // namespace lumbra::inline platform
