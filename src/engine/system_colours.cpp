#include "engine/system_colours.h"

#include <array>

#include "settings/colour_value.h"

namespace
{

constexpr std::uint32_t RGB(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return packColour(r, g, b);
}

// The classic desktop scheme's colours, by system colour index. There is no
// live desktop theme to ask on this platform, so the defaults stand in.
constexpr std::array<std::uint32_t, LastSystemColour + 1> ClassicColours = {
    RGB(212, 208, 200), // 0 scroll bar
    RGB(58, 110, 165),  // 1 desktop background
    RGB(10, 36, 106),   // 2 active caption
    RGB(128, 128, 128), // 3 inactive caption
    RGB(212, 208, 200), // 4 menu
    RGB(255, 255, 255), // 5 window
    RGB(0, 0, 0),       // 6 window frame
    RGB(0, 0, 0),       // 7 menu text
    RGB(0, 0, 0),       // 8 window text
    RGB(255, 255, 255), // 9 caption text
    RGB(212, 208, 200), // 10 active border
    RGB(212, 208, 200), // 11 inactive border
    RGB(128, 128, 128), // 12 application workspace
    RGB(10, 36, 106),   // 13 highlight
    RGB(255, 255, 255), // 14 highlighted text
    RGB(212, 208, 200), // 15 button face
    RGB(128, 128, 128), // 16 button shadow
    RGB(128, 128, 128), // 17 grey text
    RGB(0, 0, 0),       // 18 button text
    RGB(212, 208, 200), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(64, 64, 64),    // 21 3D dark shadow
    RGB(212, 208, 200), // 22 3D light
    RGB(0, 0, 0),       // 23 tooltip text
    RGB(255, 255, 225), // 24 tooltip background
    RGB(181, 181, 181), // 25 (no named colour)
    RGB(0, 0, 128),     // 26 hot-tracked item
    RGB(166, 202, 240), // 27 active caption gradient
    RGB(192, 192, 192), // 28 inactive caption gradient
    RGB(10, 36, 106),   // 29 menu highlight
    RGB(212, 208, 200), // 30 menu bar
};

} // namespace

bool IsSystemColourCode(std::int32_t colour)
{
    return (static_cast<std::uint32_t>(colour) & 0x80000000u) != 0;
}

std::uint32_t ColourToRGB(std::int32_t colour)
{
    const auto value = static_cast<std::uint32_t>(colour);
    if (!IsSystemColourCode(colour))
        return value & 0x00FFFFFFu;
    const std::uint32_t index = value & 0xFFu;
    return index < ClassicColours.size() ? ClassicColours[index] : 0u;
}
