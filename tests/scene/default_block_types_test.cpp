#include <gtest/gtest.h>

#include <map>
#include <set>

#include "assets/block_pictures.h"
#include "scene/block_types.h"
#include "scene_test_support.h"

// The table installed in the data folder, as the build wrote it.
TEST(DefaultBlockTypes, ShippedTableIsWholeAndUsesTypesOneAndTwo)
{
    BlockTypeTable types{};
    const std::string path = BuildDir() + "/Lumbra_Data/blocktypesDef.dat";
    ASSERT_TRUE(TestFileExists(path)) << path;
    CapturedErrorLog log;
    ClearBlockTypes(types);
    ASSERT_TRUE(LoadBlockTypes(types, path));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    // The settings' defaults show types 2 (cube) and 1 (logo).
    EXPECT_TRUE(IsBlockTypeUsed(types, 1));
    EXPECT_TRUE(IsBlockTypeUsed(types, 2));
    std::set<std::string> names;
    int used = 0;
    for (int t = 1; t <= BlockTypeCount; ++t) {
        SCOPED_TRACE(t);
        if (!IsBlockTypeUsed(types, t)) {
            EXPECT_EQ(types[t].Name, "Empty");
            continue;
        }
        ++used;
        EXPECT_FALSE(types[t].Name.empty());
        EXPECT_TRUE(names.insert(types[t].Name).second) << "twice: " << types[t].Name;
        for (const TVector2i& side : types[t].Sides) {
            EXPECT_GE(side.X, 0);
            EXPECT_LE(side.X, 15);
            EXPECT_GE(side.Y, 0);
            EXPECT_LE(side.Y, 15);
        }
    }
    EXPECT_GE(used, 24);
    ClearBlockTypes(types);
}

// Today's game folders have no terrain picture: every tile the shipped
// table shows must have a block picture name in each era, once only.
TEST(DefaultBlockTypes, EveryShownTileHasABlockPictureInEachEra)
{
    BlockTypeTable types{};
    const std::string path = BuildDir() + "/Lumbra_Data/blocktypesDef.dat";
    ClearBlockTypes(types);
    ASSERT_TRUE(LoadBlockTypes(types, path));
    std::map<int, const TBlockTile*> table;
    for (const TBlockTile& tile : BlockTiles())
        EXPECT_TRUE(table.emplace(tile.Tile, &tile).second) << "tile " << tile.Tile << " twice";
    for (int t = 1; t <= BlockTypeCount; ++t) {
        if (!IsBlockTypeUsed(types, t))
            continue;
        for (const TVector2i& side : types[t].Sides) {
            auto it = table.find(side.X + 16 * side.Y);
            ASSERT_NE(it, table.end()) << types[t].Name << " tile " << side.X << "," << side.Y;
            for (TBlockEra era : {TBlockEra::Flat, TBlockEra::Blocks, TBlockEra::Block})
                EXPECT_FALSE(BlockPictureNames(*it->second, era).empty())
                    << types[t].Name << " era " << static_cast<int>(era);
        }
    }
    ClearBlockTypes(types);
}
