#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumbra::inline host {

// Run modes chosen by the command-line switch.
enum : std::uint8_t { RunModeConfigure = 0, RunModePreview = 1, RunModeShow = 2 };

// Reads the screensaver host's switch from the arguments (program name
// excluded). runMode: 0 configure, 1 preview, 2 show. previewHostWindow is
// written only in preview mode with exactly two arguments; a second
// argument that is not a decimal integer throws std::runtime_error.
void parseCommandLine(const std::vector<std::string>& arguments, std::uint8_t& runMode,
                      std::int64_t& previewHostWindow);

// The output that a scene process of a Wayland show mode covers ("--wayland-output NAME", the
// registry's name of the output, which show mode gives the processes it starts for the other
// outputs); empty when the arguments do not ask for one. Throws std::runtime_error for a value
// that is not a number.
std::optional<std::uint32_t> waylandOutputArgument(const std::vector<std::string>& arguments);

} // namespace lumbra::inline host
