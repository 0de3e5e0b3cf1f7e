#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "render/vectors.h"

class TMC_Object_Basic;
class TNMC_Block;
class TOGL_Texture;
class TOGL_TextureSystem;

// Which tile of the game's terrain picture (16 x 16 tiles, column X and row
// Y from the top left) each side of a block shows; -1 means no tile. Sides
// are in face order: Side0, Side1, Top, Bottom, Side4, Side5.
struct TBlockType {
    std::string Name = "Empty";
    std::array<TVector2i, 6> Sides{{{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}};
};

constexpr int BlockTypeCount = 255;

// The table of block types 1 to 255; entry 0 stands for "no block" and is
// never read from or written to a file.
extern std::array<TBlockType, BlockTypeCount + 1> BlockTypes;

// The block set, indexed by block type: entry 0 is empty, entry t the block
// of type t when it is used and DefaultBlock otherwise. Owned here; built by
// BuildBlocks and freed by FreeBlocks.
extern std::vector<TMC_Object_Basic*> Blocks;
extern TNMC_Block* DefaultBlock;

// Puts every entry back to "Empty" with no tiles.
void ClearBlockTypes();

// Reads a block type file (255 records) into the table. False, with the
// table unchanged, when there is no file at path. A file that ends early
// keeps the records read in full, leaves the rest "Empty", reports it, and
// still counts as loaded.
bool LoadBlockTypes(const std::string& path);

// Replaces the file at path with the table's 255 records. The new file is
// written beside the old one and renamed over it, so a failure leaves the
// old file whole; it gives false and is added to failures when given, else reported.
bool SaveBlockTypes(const std::string& path, std::vector<FileWriteFailure>* failures = nullptr);

// The file's bytes for the current table.
std::string EncodeBlockTypes();

// A type is used when at least one side has a tile (X and Y both not -1).
// Type 0 is never used.
bool IsBlockTypeUsed(int t);

// The block of type t with the sides shaded: the top in full colour, the
// other faces 100/255 darker; the grass and leaves tiles (0, 0), (4, 3) and
// (5, 3) are tinted green.
TNMC_Block* CreateBlockFromType(int t, TOGL_Texture* texture);
// A block showing one tile on every side (top full colour, others grey).
TNMC_Block* CreateSingleTileBlock(int originX, int originY, TOGL_Texture* texture);

// Builds the block set with the terrain atlas from registry.
// Needs the OpenGL context and a loaded table. A set built before is freed.
void BuildBlocks(TOGL_TextureSystem& registry);
// The same with a given texture (not owned, may be absent).
void BuildBlocksWith(TOGL_Texture* atlas);
// Frees DefaultBlock and every block of the set once, empties the set and
// gives back the atlas reference BuildBlocks took.
void FreeBlocks();

// The block of a random used type, or nothing when no type is used. With
// two or more used types the result is never `avoid`.
TMC_Object_Basic* RandomBlock(const TMC_Object_Basic* avoid = nullptr);
