// make_block_types <file>: writes the default block type table that is
// installed in the data folder as "blocktypesDef.dat". The tiles follow the
// game's terrain layout (column, row from the top left), the layout the data
// folder's own terrain picture is drawn in. Types 1 and 2 must stay used:
// the settings' defaults show them.
#include <cstdio>
#include <string>

#include "scene/block_types.h"

using namespace lumbra;

namespace
{

// One row of the table. The order of Sides is also the order in the saved table, because main
// copies them index for index.
struct DefaultType {
    const char* Name;
    // Side0, Side1, Top, Bottom, Side4, Side5.
    Vector2i Sides[6];
};

// Column first, then row, both counted from 0 at the top left; short so that a table row stays on
// one line.
constexpr Vector2i T(int column, int row)
{
    return Vector2i{column, row};
}

// A block with one tile everywhere.
#define ALL(c, r)                                                                                            \
    {                                                                                                        \
        T(c, r), T(c, r), T(c, r), T(c, r), T(c, r), T(c, r)                                                 \
    }
// Sides, top and bottom.
#define STB(s, t, b)                                                                                         \
    {                                                                                                        \
        s, s, t, b, s, s                                                                                     \
    }

// A row's place gives its type number, counted from 1: Grass is 1, Stone 2, Dirt 3. A row put in
// the middle renumbers all the rows after it, so new types belong at the end. For Grass, STB
// spreads its three tiles to (3, 0), (3, 0), (0, 0), (2, 0), (3, 0), (3, 0): sides, top, bottom,
// sides. Rows written out in full have side tiles that differ, as Furnace with (12, 2) on Side0
// and (13, 2) on the other three sides.
const DefaultType DefaultTypes[] = {
    {"Grass", STB(T(3, 0), T(0, 0), T(2, 0))},
    {"Stone", ALL(1, 0)},
    {"Dirt", ALL(2, 0)},
    {"Cobblestone", ALL(0, 1)},
    {"Wooden Planks", ALL(4, 0)},
    {"Bedrock", ALL(1, 1)},
    {"Sand", ALL(2, 1)},
    {"Gravel", ALL(3, 1)},
    {"Wood", STB(T(4, 1), T(5, 1), T(5, 1))},
    {"Leaves", ALL(4, 3)},
    {"Glass", ALL(1, 3)},
    {"Gold Ore", ALL(0, 2)},
    {"Iron Ore", ALL(1, 2)},
    {"Coal Ore", ALL(2, 2)},
    {"Diamond Ore", ALL(2, 3)},
    {"Redstone Ore", ALL(3, 3)},
    {"Lapis Lazuli Ore", ALL(0, 10)},
    {"Gold Block", ALL(7, 1)},
    {"Iron Block", ALL(6, 1)},
    {"Diamond Block", ALL(8, 1)},
    {"Lapis Lazuli Block", ALL(0, 9)},
    {"Bricks", ALL(7, 0)},
    {"TNT", STB(T(8, 0), T(9, 0), T(10, 0))},
    {"Bookshelf", STB(T(3, 2), T(4, 0), T(4, 0))},
    {"Mossy Cobblestone", ALL(4, 2)},
    {"Obsidian", ALL(5, 2)},
    {"Sponge", ALL(0, 3)},
    {"Crafting Table", {T(12, 3), T(11, 3), T(11, 2), T(4, 0), T(11, 3), T(12, 3)}},
    {"Furnace", {T(12, 2), T(13, 2), T(14, 3), T(14, 3), T(13, 2), T(13, 2)}},
    {"Dispenser", {T(14, 2), T(13, 2), T(14, 3), T(14, 3), T(13, 2), T(13, 2)}},
    {"Snow", ALL(2, 4)},
    {"Ice", ALL(3, 4)},
    {"Snowy Grass", STB(T(4, 4), T(2, 4), T(2, 0))},
    {"Cactus", STB(T(6, 4), T(5, 4), T(7, 4))},
    {"Clay", ALL(8, 4)},
    {"Jukebox", STB(T(10, 4), T(11, 4), T(10, 4))},
    {"Pumpkin", {T(7, 7), T(6, 7), T(6, 6), T(6, 7), T(6, 7), T(6, 7)}},
    {"Jack o'Lantern", {T(8, 7), T(6, 7), T(6, 6), T(6, 7), T(6, 7), T(6, 7)}},
    {"Netherrack", ALL(7, 6)},
    {"Soul Sand", ALL(8, 6)},
    {"Glowstone", ALL(9, 6)},
    {"Sandstone", STB(T(0, 12), T(0, 11), T(0, 13))},
    {"Spruce Wood", STB(T(4, 7), T(5, 1), T(5, 1))},
    {"Birch Wood", STB(T(5, 7), T(5, 1), T(5, 1))},
    {"Stone Slab", STB(T(5, 0), T(6, 0), T(6, 0))},
    {"Monster Spawner", ALL(1, 4)},
    {"Chest", {T(11, 1), T(10, 1), T(9, 1), T(9, 1), T(10, 1), T(10, 1)}},
    {"White Wool", ALL(0, 4)},
    {"Light Gray Wool", ALL(1, 14)},
    {"Gray Wool", ALL(2, 7)},
    {"Black Wool", ALL(1, 7)},
    {"Red Wool", ALL(1, 8)},
    {"Pink Wool", ALL(2, 8)},
    {"Green Wool", ALL(1, 9)},
    {"Lime Wool", ALL(2, 9)},
    {"Brown Wool", ALL(1, 10)},
    {"Yellow Wool", ALL(2, 10)},
    {"Blue Wool", ALL(1, 11)},
    {"Light Blue Wool", ALL(2, 11)},
    {"Purple Wool", ALL(1, 12)},
    {"Magenta Wool", ALL(2, 12)},
    {"Cyan Wool", ALL(1, 13)},
    {"Orange Wool", ALL(2, 13)},
};

#undef ALL
#undef STB

} // namespace

// Exit status 0 means the table was saved, 1 that saving failed and 2 that the arguments were
// wrong, so a build step can stop on anything but 0.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_block_types <file>\n");
        return 2;
    }
    // Checked while compiling, so a list grown past kBlockTypeCount rows fails the build.
    static_assert(sizeof(DefaultTypes) / sizeof(DefaultTypes[0]) <= kBlockTypeCount);
    // The braces give every entry its default value first, so entries without a row are not saved
    // with stray contents.
    BlockTypeTable types{};
    // Entry 0 is passed over and keeps its default value; the first row lands in entry 1.
    int t = 1;
    for (const DefaultType& type : DefaultTypes) {
        types[t].name = type.Name;
        // Index for index: Sides[2], the top, becomes sides[2].
        for (int s = 0; s < 6; ++s)
            types[t].sides[s] = type.Sides[s];
        ++t;
    }
    if (!saveBlockTypes(types, argv[1])) {
        std::fprintf(stderr, "make_block_types: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
