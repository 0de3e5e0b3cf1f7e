/*
 * Checks the block type table in the build's data folder, first for its own consistency and then
 * against the list of block pictures. Both tests clear a table, load the file into it and walk
 * types 1 to kBlockTypeCount. The second joins the two sources by tile number, so a tile added to
 * the table without a picture name fails here.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "assets/block_pictures.h"
#include "scene/block_types.h"
#include "scene_test_support.h"

using namespace lumbra;

// The table installed in the data folder, as the build wrote it.
TEST(DefaultBlockTypes, ShippedTableIsWholeAndUsesTypesOneAndTwo)
{
    BlockTypeTable types{};
    const std::string path = BuildDir() + "/Lumbra_Data/blocktypesDef.dat";
    ASSERT_TRUE(TestFileExists(path)) << path;
    CapturedErrorLog log;
    clearBlockTypes(types);
    ASSERT_TRUE(loadBlockTypes(types, path));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The settings' defaults show types 2 (cube) and 1 (logo).
    EXPECT_TRUE(isBlockTypeUsed(types, 1));
    EXPECT_TRUE(isBlockTypeUsed(types, 2));
    std::set<std::string> names;
    int used = 0;
    for (int t = 1; t <= kBlockTypeCount; ++t) {
        SCOPED_TRACE(t);
        if (!isBlockTypeUsed(types, t)) {
            EXPECT_EQ(types[t].name, "Empty");
            continue;
        }
        ++used;
        EXPECT_FALSE(types[t].name.empty());
        // insert reports false for a name already in the set. Unused types share the name "Empty"
        // and must be skipped before this point.
        EXPECT_TRUE(names.insert(types[t].name).second) << "twice: " << types[t].name;
        for (const Vector2i& side : types[t].sides) {
            // Both coordinates stay within 0 to 15, so x + 16 * y gives each tile its own number
            // from 0 to 255.
            EXPECT_GE(side.x, 0);
            EXPECT_LE(side.x, 15);
            EXPECT_GE(side.y, 0);
            EXPECT_LE(side.y, 15);
        }
    }
    EXPECT_GE(used, 24);
    clearBlockTypes(types);
}

// Today's game folders have no terrain picture: every tile the shipped
// table shows must have a block picture name in each era, once only.
TEST(DefaultBlockTypes, EveryShownTileHasABlockPictureInEachEra)
{
    BlockTypeTable types{};
    const std::string path = BuildDir() + "/Lumbra_Data/blocktypesDef.dat";
    clearBlockTypes(types);
    ASSERT_TRUE(loadBlockTypes(types, path));
    std::map<int, const TileSource*> table;
    for (const TileSource& tile : blockTiles())
        EXPECT_TRUE(table.emplace(tile.tile, &tile).second) << "tile " << tile.tile << " twice";
    for (int t = 1; t <= kBlockTypeCount; ++t) {
        if (!isBlockTypeUsed(types, t))
            continue;
        for (const Vector2i& side : types[t].sides) {
            // Tiles are numbered row by row, 16 to a row: side (3, 2) is tile 35.
            auto it = table.find(side.x + 16 * side.y);
            // Has to be an ASSERT: going on with a missing tile would dereference the end iterator
            // below.
            ASSERT_NE(it, table.end()) << types[t].name << " tile " << side.x << "," << side.y;
            for (TileNameEra era : {TileNameEra::Flat, TileNameEra::Blocks, TileNameEra::Block})
                EXPECT_FALSE(blockPictureNames(*it->second, era).empty())
                    << types[t].name << " era " << static_cast<int>(era);
        }
    }
    clearBlockTypes(types);
}
