#pragma once
#include <cstdint>

namespace lumbra::inline assets
{

// Where the grass top's and the leaves' colour comes from. The old single
// terrain picture keeps them grey, as the game ships them, and they are drawn
// with one fixed green; a terrain stitched from today's block pictures is
// coloured with the game's plains colours as it is stitched. Either way a
// tile is coloured once, the same in the saver and in the dialog.
enum class TerrainColours {
    FixedGreen, // the picture's grey tiles take kFixedGreen when drawn
    InPicture,  // the picture carries every colour
};

// (173, 240, 105) as 0xRRGGBB.
constexpr std::uint32_t kFixedGreen = 0xADF069;

// The tiles the fixed green colours: the grass top (0, 0) and the leaves (4, 3) and (5, 3).
bool takesFixedGreen(int column, int row);

} // namespace lumbra::inline assets
