#pragma once
#include <QImage>
#include <cstdint>
#include <string>

#include "assets/terrain_colours.h"
#include "render/vectors.h"

namespace lumbra::inline render { class TextureRegistry; }

namespace lumbra::inline assets {

class ArchiveStack;

// The terrain atlas: every 16-pixel tile of the terrain picture in a 32-pixel
// cell of its own, surrounded by copies of its edge pixels, so that filtering
// and mipmaps near a tile's edge only ever see that tile.

constexpr int kTerrainSize = 256; // the normalised terrain picture, 16 x 16 tiles
constexpr int kTerrainTile = 16;
constexpr int kAtlasSize = 512; // the atlas picture, 16 x 16 cells
constexpr int kAtlasCell = 32;
constexpr int kAtlasBorder = 8; // width of the repeated edge strips

// An ARGB32 256 x 256 copy of a terrain picture of any size and depth
// (box filter: larger pictures shrink, smaller ones grow; a non-square one
// is stretched). Null when it cannot be converted.
QImage normaliseTerrain(const QImage& picture);

// A 512 x 512 ARGB32 atlas made from a normalised terrain picture; null
// when the picture is not 256 x 256 ARGB32.
QImage buildTerrainAtlas(const QImage& normalised);

// Builds the atlas from the terrain picture of that archive name and
// registers it in registry as "Lumbra_Data/Images/" + name with Nearest on. mipmaps is
// the scene scheduler's flag (true at start-up). The texture stays
// registered with one reference; Clear of the registry frees it. The picture
// comes from archives (null: the data folder's). Gives where the terrain's
// grass and leaves colours come from (FixedGreen for any other picture).
TerrainColours addGapsToAtlas(TextureRegistry& registry, const ArchiveStack* archives, const std::string& name,
                              bool mipmaps = true);

// The normalised terrain picture (without gaps) for the dialog's previews,
// coloured as the saver draws it: the fixed green on the grass and leaves
// tiles of a picture that takes it. A null image when there is none.
QImage loadTerrainPreview(const ArchiveStack* archives);

// Puts a picture into image: the whole picture, or with width and height
// both non-zero the width x height piece whose top left is the 16-pixel tile
// (tile.X, tile.Y) counted from the top left. "terrain.png" comes from
// terrainPicture, which is made with loadTerrainPreview when it is null.
// False, with image unchanged, when there is no picture.
bool showGameImage(const ArchiveStack* archives, QImage& image, const std::string& name, Vector2i tile,
                   std::int32_t width, std::int32_t height, QImage& terrainPicture);

} // namespace lumbra::inline assets
