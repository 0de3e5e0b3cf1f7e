#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumbra::inline host {

// The options of the saver run by an XScreenSaver-style host ("hack mode"):
// the window to draw in, frame pacing, the frame-rate overlay, and settings
// that the host's own dialog may override for this run only.
struct HackOptions {
    // The window to draw in; 0 means the root window.
    std::uint64_t window = 0;
    // Microseconds from one frame to the next; empty: vertical sync where
    // the driver offers it, else 60 frames a second.
    std::optional<std::int64_t> delayMicroseconds;
    bool showFrameRate = false;
    std::optional<std::uint8_t> mode;
    std::optional<bool> music;
    std::optional<std::string> gameFolder;
    // Samples per pixel of the view: -1 lets the renderer decide, else 0, 2, 4 or 8.
    std::optional<std::int32_t> samples;
};

// True when the arguments ask for hack mode: one of them is --root or
// --window-id (also with a single "-").
bool isHackCommandLine(const std::vector<std::string>& arguments);

// Reads the hack options (program name excluded). environmentWindow is the
// value of XSCREENSAVER_WINDOW, or null; it wins over --root, as hosts
// expect, while an explicit --window-id wins over it. Window ids are hex
// ("0x…") or decimal. Throws std::runtime_error naming the first argument
// it cannot accept.
HackOptions parseHackOptions(const std::vector<std::string>& arguments, const char* environmentWindow);

// A window id in hex ("0x…") or decimal; empty when the text is neither or is 0.
std::optional<std::uint64_t> parseWindowId(const std::string& text);

} // namespace lumbra::inline host
