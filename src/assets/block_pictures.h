#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lumbra::inline assets {

// Today's game has no terrain picture: every block face is a picture of its
// own. This table says which picture fills each tile of the old 16 x 16
// terrain layout, in each era of the game's file names.

enum class TileNameEra {
    Flat,   // "textures/blocks/" at the jar's root (the first release of single pictures)
    Blocks, // "assets/minecraft/textures/blocks/"
    Block,  // "assets/minecraft/textures/block/" (with the great renaming)
};

// Pictures the game colours by biome, drawn here in a fixed plains colour.
enum class BiomeTint { None, Grass, Foliage, Spruce, Water };

struct TileSource {
    int tile; // column + 16 * row
    // The picture's names without ".png", per era; "|" between names tried in
    // turn (a later rename, or a stand-in); empty where the era has none.
    const char* names[3];
    BiomeTint tint = BiomeTint::None;
    int overlayTile = -1; // a tile whose tinted picture is drawn over this one
};

const std::vector<TileSource>& blockTiles();

// The folder of the block pictures in an era, ending with "/".
std::string blockFolder(TileNameEra era);

// The names tried for a tile entry in an era, with folder and ".png".
std::vector<std::string> blockPictureNames(const TileSource& tile, TileNameEra era);

// The colour a tint multiplies with, as 0xRRGGBB; water only from the great
// renaming on (before it the picture was blue itself), 0xFFFFFF for none.
std::uint32_t tintColour(BiomeTint tint, TileNameEra era);

} // namespace lumbra::inline assets
