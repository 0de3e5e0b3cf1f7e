/*
 * Checks how block icons are cut from a terrain picture and how that picture is loaded for the
 * dialog. A generated terrain gives each tile a colour computed from its column and row, so one
 * pixel tells which tile was used. The icon tests need only a block type table of their own, while
 * the loading tests use the config fixture because they replace files in the data folder.
 */
#include "config_test_support.h"
#include "assets/terrain_atlas.h"
#include "config/block_icons.h"
#include "scene/block_types.h"

#include <QImage>

using namespace lumbra;

namespace
{
// A terrain picture whose tile (x, y) is filled with red x * 16, green y * 16.
QImage PatternTerrain(int size = 256)
{
    QImage terrain(size, size, QImage::Format_ARGB32);
    // A 512 pixel picture has tiles of 32 pixels, yet tile (3, 2) is (48, 32, 200) at either size.
    // The highest value is 15 * 16 = 240, which still fits a colour channel.
    const int tile = size / 16;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            terrain.setPixelColor(x, y, QColor((x / tile) * 16, (y / tile) * 16, 200));
    return terrain;
}

class BlockIconsTest : public ::testing::Test
{
protected:
    BlockTypeTable Types{};
    // Starting from a cleared table means that only the sides a test sets have a tile.
    void SetUp() override { clearBlockTypes(Types); }
    void TearDown() override { clearBlockTypes(Types); }
};

TEST_F(BlockIconsTest, AnIconShowsSideZerosTileOrIsWhite)
{
    const QImage terrain = PatternTerrain();
    Types[1].sides.fill({3, 2});
    Types[2].sides.fill({5, 5});
    Types[2].sides[0] = {-1, -1}; // other sides tiled, side 0 not
    // One coordinate of -1 is enough to make the side count as having no tile.
    Types[3].sides[0] = {15, -1};
    Types[4].sides[0] = {15, 15};
    struct TestCase {
        int Type;
        bool WithPicture;
        QColor Expected;
    } cases[] = {{1, true, QColor(48, 32, 200)}, {2, true, Qt::white}, {3, true, Qt::white},
                 {4, true, QColor(240, 240, 200)}, {1, false, Qt::white}, {0, true, Qt::white}};
    for (const TestCase& c : cases) {
        const QImage icon = blockIcon(Types, c.WithPicture ? terrain : QImage(), c.Type);
        ASSERT_EQ(icon.size(), QSize(16, 16));
        for (QPoint at : {QPoint(0, 0), QPoint(15, 15), QPoint(7, 9)})
            EXPECT_EQ(icon.pixelColor(at), c.Expected) << "type " << c.Type << " picture " << c.WithPicture;
    }
}

TEST_F(BlockIconsTest, AClearPartOfATileShowsGreyBehindIt)
{
    // The format needs an alpha channel, or the transparent fill would be lost and no background
    // could show through.
    QImage terrain(256, 256, QImage::Format_ARGB32);
    terrain.fill(Qt::transparent);
    Types[1].sides[0] = {0, 0};
    EXPECT_EQ(blockIcon(Types, terrain, 1).pixelColor(4, 4), QColor(128, 128, 128));
}

TEST_F(BlockIconsTest, ATileOutsideThePictureIsNull)
{
    const QImage terrain = PatternTerrain();
    // Column 15 is the last one and 16 the first outside, so the two checks meet at the border.
    EXPECT_EQ(tileOfTerrain(terrain, 15, 0).pixelColor(0, 0), QColor(240, 0, 200));
    EXPECT_TRUE(tileOfTerrain(terrain, 16, 0).isNull());
    EXPECT_TRUE(tileOfTerrain(terrain, 0, -1).isNull());
    EXPECT_TRUE(tileOfTerrain(QImage(), 0, 0).isNull());
}

using TerrainPictureTest = ConfigTest;

TEST_F(TerrainPictureTest, ATerrainPictureOfAnotherSizeIsResampledTo256)
{
    const std::string path = DataFile("Images/terrain.png");
    // With this file gone, the picture saved next is the one left to load.
    std::filesystem::remove(DataFile("Images/terrain.stf"));
    ASSERT_TRUE(PatternTerrain(512).save(QString::fromStdString(path)));
    const QImage picture = loadTerrainPreview(&Registries->zips());
    ASSERT_EQ(picture.size(), QSize(256, 256));
    // Pixel (56, 40) is the middle of tile (3, 2), away from the edges where resampling may mix
    // neighbouring tiles.
    EXPECT_EQ(picture.pixelColor(16 * 3 + 8, 16 * 2 + 8), QColor(48, 32, 200));
}

TEST_F(TerrainPictureTest, WithoutAnyTerrainPictureThereIsNone)
{
    std::filesystem::remove(DataFile("Images/terrain.png"));
    std::filesystem::remove(DataFile("Images/terrain.stf"));
    EXPECT_TRUE(loadTerrainPreview(&Registries->zips()).isNull());
}
} // namespace
