#pragma once
#include <cstdint>

namespace lumbra::inline engine {

// Colour values as the settings store them: 0x00BBGGRR, or a system colour
// code (the top bit set, the index of the system colour in the low byte).

// First and last index of the system colour table.
inline constexpr std::int32_t kFirstSystemColour = 0; // scroll bar
inline constexpr std::int32_t kLastSystemColour = 30; // menu bar

// True when the value names a system colour rather than an RGB value.
bool isSystemColourCode(std::int32_t colour);

// The RGB value 0x00BBGGRR of a colour setting. A system colour code is
// replaced by the classic default of that system colour; a code whose index
// lies outside the table gives black, as the system answers for it.
std::uint32_t colourToRgb(std::int32_t colour);

} // namespace lumbra::inline engine
