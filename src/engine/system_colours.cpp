#include "engine/system_colours.h"

#include <array>

#include "settings/colour_value.h"

namespace lumbra::inline engine {

namespace
{

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return packColour(r, g, b);
}

// The classic desktop scheme's colours, by system colour index. There is no
// live desktop theme to ask on this platform, so the defaults stand in.
constexpr std::array<std::uint32_t, kLastSystemColour + 1> kClassicColours = {
    rgb(212, 208, 200), // 0 scroll bar
    rgb(58, 110, 165),  // 1 desktop background
    rgb(10, 36, 106),   // 2 active caption
    rgb(128, 128, 128), // 3 inactive caption
    rgb(212, 208, 200), // 4 menu
    rgb(255, 255, 255), // 5 window
    rgb(0, 0, 0),       // 6 window frame
    rgb(0, 0, 0),       // 7 menu text
    rgb(0, 0, 0),       // 8 window text
    rgb(255, 255, 255), // 9 caption text
    rgb(212, 208, 200), // 10 active border
    rgb(212, 208, 200), // 11 inactive border
    rgb(128, 128, 128), // 12 application workspace
    rgb(10, 36, 106),   // 13 highlight
    rgb(255, 255, 255), // 14 highlighted text
    rgb(212, 208, 200), // 15 button face
    rgb(128, 128, 128), // 16 button shadow
    rgb(128, 128, 128), // 17 grey text
    rgb(0, 0, 0),       // 18 button text
    rgb(212, 208, 200), // 19 inactive caption text
    rgb(255, 255, 255), // 20 button highlight
    rgb(64, 64, 64),    // 21 3D dark shadow
    rgb(212, 208, 200), // 22 3D light
    rgb(0, 0, 0),       // 23 tooltip text
    rgb(255, 255, 225), // 24 tooltip background
    rgb(181, 181, 181), // 25 (no named colour)
    rgb(0, 0, 128),     // 26 hot-tracked item
    rgb(166, 202, 240), // 27 active caption gradient
    rgb(192, 192, 192), // 28 inactive caption gradient
    rgb(10, 36, 106),   // 29 menu highlight
    rgb(212, 208, 200), // 30 menu bar
};

} // namespace

bool isSystemColourCode(std::int32_t colour)
{
    return (static_cast<std::uint32_t>(colour) & 0x80000000u) != 0;
}

std::uint32_t colourToRgb(std::int32_t colour)
{
    const auto value = static_cast<std::uint32_t>(colour);
    if (!isSystemColourCode(colour))
        return value & 0x00FFFFFFu;
    const std::uint32_t index = value & 0xFFu;
    return index < kClassicColours.size() ? kClassicColours[index] : 0u;
}

} // namespace lumbra::inline engine
