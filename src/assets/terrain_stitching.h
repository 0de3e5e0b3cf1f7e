#pragma once
#include <QImage>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "assets/block_pictures.h"

namespace lumbra::inline assets {

// Reads a picture file by archive name into bytes; false when there is none.
using PictureReader = std::function<bool(const std::string& name, std::string& bytes)>;

// The era of the block pictures that read finds: the first of today's,
// the middle and the first era whose folder holds "dirt.png" or "stone.png".
std::optional<TileNameEra> detectBlockEra(const PictureReader& read);

// A picture as a block tile: ARGB32, its first frame (the top square of a
// column of animation frames). Null for no picture.
QImage firstFrame(const QImage& picture);

// Multiplies every pixel's colour by rgb (0xRRGGBB), alpha unchanged; only
// an ARGB32 picture is changed.
void tintPicture(QImage& picture, std::uint32_t rgb);

// Draws overlay (same size, ARGB32) over base (ARGB32) by the overlay's alpha.
void drawOver(QImage& base, const QImage& overlay);

// The largest tile a stitched terrain is made with (a 4096 x 4096 picture).
constexpr unsigned kMaxStitchedTileSize = 256;

// A terrain picture in the old 16 x 16 layout from the era's block pictures:
// each tile the first picture of its names that read finds, tinted, with its
// overlay drawn over it; the tile size is the largest picture's width (at
// most MaxStitchedTileSize), and the other pictures are scaled to it. Tiles without a picture stay clear.
// Null when read finds none of the pictures.
QImage stitchTerrain(TileNameEra era, const PictureReader& read);

} // namespace lumbra::inline assets
