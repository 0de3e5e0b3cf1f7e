/*
 * Exercises the block type table from its byte encoding, through loading and saving, to the blocks
 * built from it and the random pick among them. A test fills in sides of its own table, builds its
 * own set from that table and compares the blocks by address or by face data. Expected file bytes
 * are composed here by hand, which checks the encoder against a separate statement of the layout.
 * Files and random picks cover types 1 to 255; slot 0 of the table takes no part in them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/random.h"
#include "render/texture.h"
#include "scene/block.h"
#include "scene/block_set.h"
#include "scene/block_types.h"
#include "scene_test_support.h"

using namespace lumbra;

namespace
{

// Every test starts from the table a process starts with, and leaves no set behind.
class BlockTypesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Set.free();
        clearBlockTypes(Types);
    }
    void TearDown() override
    {
        Set.free();
        clearBlockTypes(Types);
    }

    BlockTypeTable Types{};
    BlockSet Set;

    // Leaves the name as it was: a type that is still called "Empty" counts as used once a side
    // has a tile.
    void SetAllSides(int t, Vector2i tile)
    {
        for (Vector2i& side : Types[t].sides)
            side = tile;
    }

    TempDir Folder;
};

// Two length bytes, low byte first, then the name, then four bytes per coordinate, also low byte
// first. The cast to unsigned gives negative values their two's complement bytes, so -2 becomes FE
// FF FF FF. With an empty coordinate list the result is just the length and name.
std::string Record(const std::string& name, std::initializer_list<int> coordinates)
{
    std::string bytes;
    bytes += static_cast<char>(name.size() & 0xFF);
    bytes += static_cast<char>(name.size() >> 8);
    bytes += name;
    for (int c : coordinates)
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((static_cast<unsigned>(c) >> shift) & 0xFF);
    return bytes;
}

// 55 bytes long: 2 for the length, 5 for the name and 12 x 4 for the coordinates.
std::string EmptyRecord()
{
    return Record("Empty", {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1});
}

} // namespace

TEST_F(BlockTypesTest, TheTableStartsEmptyAndUnused)
{
    // The bound is inclusive because slot 0 exists beside the numbered types.
    for (int t = 0; t <= kBlockTypeCount; ++t) {
        EXPECT_EQ(Types[t].name, "Empty");
        EXPECT_FALSE(isBlockTypeUsed(Types, t));
    }
}

TEST_F(BlockTypesTest, FileLayoutIsNameThenTwelveLittleEndianIntegersPerRecord)
{
    Types[1].name = "abc";
    Types[1].sides = {{{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {-2, 15}}};
    const std::string bytes = encodeBlockTypes(Types);
    const std::string first = Record("abc", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -2, 15});
    // Type 1 takes 2 + 3 + 48 = 53 bytes and the other 254 types 55 each, 14023 in all; a record
    // for slot 0 would make the file longer.
    ASSERT_EQ(bytes.size(), first.size() + 254 * 55u);
    EXPECT_EQ(bytes.substr(0, first.size()), first);
    EXPECT_EQ(bytes.substr(0, 5), HexBytes("03 00 61 62 63"));
    EXPECT_EQ(bytes.substr(first.size(), 55), EmptyRecord());
}

TEST_F(BlockTypesTest, SaveThenLoadGivesTheSameTable)
{
    Types[1].name = "Grass";
    Types[1].sides = {{{3, 0}, {3, 0}, {0, 0}, {2, 0}, {3, 0}, {3, 0}}};
    Types[2].name = "";
    Types[2].sides[3] = {7, 7};
    // The byte FF cannot occur in valid UTF-8, so a conversion to text and back would change this
    // name. Slot 255 also covers the last record of the file.
    Types[255].name = std::string("caf\xc3\xa9 \xff", 7); // kept byte for byte
    Types[255].sides[0] = {15, 15};
    const auto saved = Types;
    const std::string path = Folder / "blocktypes.dat";
    ASSERT_TRUE(saveBlockTypes(Types, path));

    // Without this the comparison below would pass even if loading did nothing.
    clearBlockTypes(Types);
    ASSERT_TRUE(loadBlockTypes(Types, path));
    for (int t = 1; t <= kBlockTypeCount; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(Types[t].name, saved[t].name);
        EXPECT_EQ(Types[t].sides, saved[t].sides);
    }
    // A name of 0 bytes is a length of 0 alone.
    const std::string bytes = ReadTestFile(path);
    // The first record is 7 + 48 = 55 bytes, so the second one's length field starts at offset 55.
    const std::size_t second = Record("Grass", {}).size() + 48;
    EXPECT_EQ(bytes.substr(second, 2), HexBytes("00 00"));
}

TEST_F(BlockTypesTest, MissingFileLeavesTheTableAndGivesFalse)
{
    // Shows that the table is not cleared before the file is known to exist.
    Types[4].name = "Kept";
    EXPECT_FALSE(loadBlockTypes(Types, Folder / "none.dat"));
    EXPECT_EQ(Types[4].name, "Kept");
}

TEST_F(BlockTypesTest, ShortFileKeepsWholeRecordsEmptiesTheRestAndReportsIt)
{
    CapturedErrorLog log;
    const std::string path = Folder / "short.dat";
    // Two whole records, then a third cut inside its coordinates.
    const std::string third = Record("Cut", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // The third record keeps 20 of its 53 bytes: 5 for length and name, then three whole
    // coordinates and three bytes of the fourth. Its readable name "Cut" must be dropped along
    // with the rest.
    WriteTestFile(path, Record("One", {0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}) +
                            Record("Two", {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}) + third.substr(0, 20));
    // Stale values in the cut record's slot and far beyond it make the emptying visible.
    Types[3].name = "Old";
    Types[3].sides[0] = {2, 2};
    Types[200].name = "Old too";

    // A short file still counts as loaded; the logged error is the only sign of the loss.
    EXPECT_TRUE(loadBlockTypes(Types, path));
    EXPECT_EQ(Types[1].name, "One");
    EXPECT_EQ(Types[1].sides[0], (Vector2i{0, 0}));
    EXPECT_EQ(Types[2].name, "Two");
    EXPECT_TRUE(isBlockTypeUsed(Types, 2));
    for (int t : {3, 200, 255}) {
        EXPECT_EQ(Types[t].name, "Empty");
        EXPECT_FALSE(isBlockTypeUsed(Types, t));
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("2 of 255"), std::string::npos);
    EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
}

TEST_F(BlockTypesTest, EmptyFileLoadsAsAllEmpty)
{
    CapturedErrorLog log;
    const std::string path = Folder / "empty.dat";
    WriteTestFile(path, "");
    Types[1].name = "Old";
    // No bytes at all is a short file with 0 whole records, not a missing one: the old table is
    // emptied and one error is logged.
    EXPECT_TRUE(loadBlockTypes(Types, path));
    EXPECT_EQ(Types[1].name, "Empty");
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(BlockTypesTest, SaveReplacesAnOldFileAndAFailedSaveKeepsIt)
{
    CapturedErrorLog log;
    const std::string path = Folder / "blocktypes.dat";
    WriteTestFile(path, "old contents");
    ASSERT_TRUE(saveBlockTypes(Types, path));
    // Comparing the whole file shows that none of the old text remains, before or after the new
    // bytes.
    EXPECT_EQ(ReadTestFile(path), encodeBlockTypes(Types));
    EXPECT_TRUE(log.Errors().empty());

    // A target that cannot be replaced (a folder of that name): the save
    // fails, says so, and what was there is untouched.
    const std::string blocked = Folder / "blocked.dat";
    std::filesystem::create_directories(blocked);
    // A folder with something in it cannot be overwritten by moving a file onto it, and the inner
    // file shows whether the contents survived.
    WriteTestFile(blocked + "/inside", "kept");
    EXPECT_FALSE(saveBlockTypes(Types, blocked));
    EXPECT_EQ(ReadTestFile(blocked + "/inside"), "kept");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors()[0], "Unable to save: <" + blocked + ">");
}

TEST_F(BlockTypesTest, SaveIntoAMissingFolderFailsWithAReport)
{
    CapturedErrorLog log;
    EXPECT_FALSE(saveBlockTypes(Types, Folder / "no/such/folder/blocktypes.dat"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(BlockTypesTest, ATypeIsUsedOnlyWhenASideHasBothCoordinates)
{
    struct Case {
        Vector2i side;
        bool used;
    } cases[] = {{{3, -1}, false}, {{-1, 3}, false}, {{-1, -1}, false}, {{0, 0}, true}, {{15, 15}, true}};
    for (const Case& c : cases) {
        clearBlockTypes(Types);
        // One side is enough to make a type used, and either coordinate at -1 makes that side
        // count as no tile, while 0 is a real column or row.
        Types[9].sides[4] = c.side;
        EXPECT_EQ(isBlockTypeUsed(Types, 9), c.used) << c.side.x << ", " << c.side.y;
    }
    EXPECT_FALSE(isBlockTypeUsed(Types, 0));
    // One past the last type is answered with false.
    EXPECT_FALSE(isBlockTypeUsed(Types, 256));
}

TEST_F(BlockTypesTest, TopIsFullColourOtherFacesDarkerAndGrassAndLeavesAreGreenOnTheOldTerrain)
{
    // Faces other than the top lose 100/255 per channel: white drops to 155/255 and the green to
    // 73, 140 and 5 over 255. No channel falls below 0, so clamping is not covered here.
    const float g = 173.0f / 255, gg = 240.0f / 255, gb = 105.0f / 255, dark = 100.0f / 255;
    const TerrainColours fixed = TerrainColours::FixedGreen, stitched = TerrainColours::InPicture;
    // A stitched terrain's grass and leaves carry the game's colour: no second tint.
    struct Case {
        Vector2i tile;
        TerrainColours colours;
        Vector3f top;
    } cases[] = {{{0, 0}, fixed, {g, gg, gb}},  {{4, 3}, fixed, {g, gg, gb}},  {{5, 3}, fixed, {g, gg, gb}},
                 {{1, 0}, fixed, {1, 1, 1}},    {{3, 0}, fixed, {1, 1, 1}},    {{5, 4}, fixed, {1, 1, 1}},
                 {{0, 0}, stitched, {1, 1, 1}}, {{4, 3}, stitched, {1, 1, 1}}, {{5, 3}, stitched, {1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile.x << ", " << c.tile.y << " stitched "
                                        << (c.colours == stitched));
        clearBlockTypes(Types);
        SetAllSides(1, c.tile);
        // The caller owns the returned block. No atlas is passed, since colours depend on the tile
        // and the terrain kind alone.
        std::unique_ptr<Block> block(createBlockFromType(Types, 1, nullptr, c.colours));
        for (int f = 0; f < 6; ++f) {
            const Vector3f expected =
                f == 2 ? c.top : Vector3f{c.top.x - dark, c.top.y - dark, c.top.z - dark};
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(block->faces[f][k].colour.x, expected.x);
                EXPECT_FLOAT_EQ(block->faces[f][k].colour.y, expected.y);
                EXPECT_FLOAT_EQ(block->faces[f][k].colour.z, expected.z);
            }
        }
    }
}

TEST_F(BlockTypesTest, SidesWithoutTileStayWhiteAndTilesCountFromTheBottom)
{
    Texture atlas(-1);
    atlas.width = 512;
    atlas.height = 512;
    Types[7].sides[2] = {2, 1}; // origin (32, 224) from the bottom
    // A column without a row is no tile, so face 0 must look like the sides that were not set.
    Types[7].sides[0] = {3, -1};
    std::unique_ptr<Block> block(createBlockFromType(Types, 7, &atlas));
    // Row 1 from the top starts at 256 - 2 x 16 = 224 from the bottom. Corner 3 is the tile's low
    // corner, giving 72/512 and 456/512.
    EXPECT_EQ(block->faces[2][3].uv, (Vector2f{(2 * 32 + 8) / 512.0f, (2 * 224 + 8) / 512.0f}));
    for (int f : {0, 1, 3, 4, 5})
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(block->faces[f][k].colour, (Vector3f{1, 1, 1}));
            EXPECT_EQ(block->faces[f][k].uv, kZeroVector2f);
        }
}

TEST_F(BlockTypesTest, BuildBlocksGivesUnusedTypesTheSharedDefaultBlock)
{
    Texture atlas(-1);
    atlas.width = 512;
    atlas.height = 512;
    SetAllSides(2, {1, 0});
    Types[5].sides[0] = {3, -1}; // not used
    Set.buildWith(Types, &atlas);

    // Slot 0 is kept as null so that a type number indexes the list directly.
    ASSERT_EQ(Set.byType().size(), 256u);
    EXPECT_EQ(Set.byType()[0], nullptr);
    ASSERT_NE(Set.defaultBlock(), nullptr);
    EXPECT_NE(Set.byType()[2], Set.defaultBlock());
    // These entries hold the same address, so freeing the set has to delete the default block
    // once, not once per entry.
    for (int t : {1, 3, 5, 255})
        EXPECT_EQ(Set.byType()[t], Set.defaultBlock()) << t;
    // Column 15, row 1: top white, the rest grey.
    EXPECT_EQ(Set.defaultBlock()->faces[2][3].uv,
              (Vector2f{(2 * 240 + 8) / 512.0f, (2 * 224 + 8) / 512.0f}));
    EXPECT_EQ(Set.defaultBlock()->faces[2][0].colour, (Vector3f{1, 1, 1}));
    EXPECT_FLOAT_EQ(Set.defaultBlock()->faces[0][0].colour.y, 155.0f / 255);

    // Building again replaces the set rather than stacking a second one.
    Set.buildWith(Types, &atlas);
    EXPECT_EQ(Set.byType().size(), 256u);
    Set.free();
    EXPECT_TRUE(Set.byType().empty());
    EXPECT_EQ(Set.defaultBlock(), nullptr);
}

TEST_F(BlockTypesTest, RandomBlockAvoidsTheGivenBlockOnlyWhenThereIsAChoice)
{
    EXPECT_EQ(Set.randomBlock(Types), nullptr); // nothing built, nothing used

    SetAllSides(40, {2, 0});
    Set.buildWith(Types, nullptr);
    seedRandom(7);
    // With one used type there is no other to give, so the block to avoid is returned after all.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Set.randomBlock(Types, Set.byType()[40]), Set.byType()[40]);

    Set.free();
    // Type 40 is still in the table, because freeing the set leaves the types alone; three types
    // are now used and one is avoided.
    SetAllSides(41, {4, 0});
    SetAllSides(250, {7, 0});
    Set.buildWith(Types, nullptr);
    std::set<Drawable*> seen;
    // Two candidates remain, and 200 picks leave practically no chance of missing either.
    for (int i = 0; i < 200; ++i) {
        Drawable* block = Set.randomBlock(Types, Set.byType()[41]);
        EXPECT_NE(block, Set.byType()[41]);
        EXPECT_NE(block, Set.defaultBlock());
        seen.insert(block);
    }
    EXPECT_EQ(seen, (std::set<Drawable*>{Set.byType()[40], Set.byType()[250]}));
}

TEST_F(BlockTypesTest, RandomBlockDrawsTypesUntilOneIsUsed)
{
    SetAllSides(100, {2, 0});
    Set.buildWith(Types, nullptr);
    seedRandom(12345);
    // Replays the shared generator's sequence from the same seed. A draw of 0 to 254 plus 1 is a
    // type number, and the draw that hits 100 advances the copy too, which is why the seeds can be
    // compared.
    RandomGenerator copy(12345);
    int draws = 0;
    while (copy.next(255) + 1 != 100)
        ++draws;
    EXPECT_EQ(Set.randomBlock(Types), Set.byType()[100]);
    // The shared generator moved exactly as many draws as the copy.
    EXPECT_EQ(sharedRandom().seed(), copy.seed());
    // Guards the test itself: a seed that hit type 100 at once would not exercise the repeat.
    EXPECT_GT(draws, 0);
}

TEST_F(BlockTypesTest, NoUsedTypeMeansNoRandomBlock)
{
    Set.buildWith(Types, nullptr);
    // Drawing until a used type turns up would not end here, so the pick has to notice that none
    // exists.
    EXPECT_EQ(Set.randomBlock(Types), nullptr);
    EXPECT_EQ(Set.randomBlock(Types, Set.defaultBlock()), nullptr);
    for (int t = 1; t <= 255; ++t)
        ASSERT_EQ(Set.byType()[t], Set.defaultBlock());
}
