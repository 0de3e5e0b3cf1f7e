#pragma once
#include <cstdint>

namespace lumbra::inline settings {

// Colours as the settings store them: 0x00BBGGRR, red in the low byte. The
// top byte is not part of the colour (a system colour code keeps its flag there).

struct ColourBytes {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

constexpr std::uint32_t packColour(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return (red & 0xFFu) | ((green & 0xFFu) << 8) | ((blue & 0xFFu) << 16);
}

constexpr ColourBytes unpackColour(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value & 0xFFu), static_cast<std::uint8_t>((value >> 8) & 0xFFu),
            static_cast<std::uint8_t>((value >> 16) & 0xFFu)};
}

} // namespace lumbra::inline settings
