#pragma once
#include <QIcon>
#include <QImage>

#include <vector>

#include "scene/block_types.h"

namespace lumbra::inline config {

// The 16 x 16 icon of block type n of types: side 0's tile over grey, or
// white when there is no picture or side 0 has no tile.
QImage blockIcon(const BlockTypeTable& types, const QImage& terrain, int type);

// The tile (x, y) of the terrain picture, 16 x 16; null without a picture
// or for a tile outside it.
QImage tileOfTerrain(const QImage& terrain, int x, int y);

// The two fixed icons that come before the block types' (1 is "Random").
std::vector<QIcon> fixedIcons();

} // namespace lumbra::inline config
