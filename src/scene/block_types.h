#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/terrain_colours.h"
#include "platform/atomic_file.h"
#include "render/vectors.h"

namespace lumbra::inline render { class Texture; }

namespace lumbra::inline scene {

class Block;

// Which tile of the game's terrain picture (16 x 16 tiles, column X and row
// Y from the top left) each side of a block shows; -1 means no tile. Sides
// are in face order: Side0, Side1, Top, Bottom, Side4, Side5.
struct BlockType {
    std::string name = "Empty";
    std::array<Vector2i, 6> sides{{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}};
};

constexpr int kBlockTypeCount = 255;

// The table of block types 1 to 255; entry 0 stands for "no block" and is
// never read from or written to a file.
using BlockTypeTable = std::array<BlockType, kBlockTypeCount + 1>;

// Puts every entry back to "Empty" with no tiles.
void clearBlockTypes(BlockTypeTable& types);

// Reads a block type file (255 records) into types. False, with the
// table unchanged, when there is no file at path. A file that ends early
// keeps the records read in full, leaves the rest "Empty", reports it, and
// still counts as loaded.
bool loadBlockTypes(BlockTypeTable& types, const std::string& path);

// Replaces the file at path with the 255 records of types. The new file is
// written beside the old one and renamed over it, so a failure leaves the
// old file whole; it gives false and is added to failures when given, else reported.
bool saveBlockTypes(const BlockTypeTable& types, const std::string& path,
                    std::vector<FileWriteFailure>* failures = nullptr);

// The file's bytes for types.
std::string encodeBlockTypes(const BlockTypeTable& types);

// A type is used when at least one side has a tile (X and Y both not -1).
// Type 0 is never used.
bool isBlockTypeUsed(const BlockTypeTable& types, int t);

// The block of type t with the sides shaded: the top in full colour, the
// other faces 100/255 darker. On a terrain that takes the fixed green, the
// grass and leaves tiles (0, 0), (4, 3) and (5, 3) are tinted with it; a
// terrain that carries its colours is drawn as it is.
std::unique_ptr<Block> createBlockFromType(const BlockTypeTable& types, int t, Texture* texture,
                                           TerrainColours colours = TerrainColours::FixedGreen);
// A block showing one tile on every side (top full colour, others grey).
std::unique_ptr<Block> createSingleTileBlock(int originX, int originY, Texture* texture);

} // namespace lumbra::inline scene
