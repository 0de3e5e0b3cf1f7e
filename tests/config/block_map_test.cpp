/*
 * Checks the grid of on and off cells behind the logo and its way to and from a picture file.
 * Loading turns black pixels into set cells, and writing crops the picture to the cells that are
 * set. The last test follows a full round trip, in which saving also changes which file is loaded
 * next.
 */
#include "assets/image_loading.h"
#include "config/block_map.h"
#include "config_test_support.h"
#include "game_folder.h"

#include <vector>

using namespace lumbra;

namespace
{

using BlockMapTest = ConfigTest;

const Rgba BlackPixel{0, 0, 0, 255};
const Rgba WhitePixel{255, 255, 255, 255};

// Rows of a picture from the top, '#' for black and '.' for anything else.
std::vector<std::string> Rows(const QImage& picture)
{
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        // The mask drops the alpha byte, so black counts as '#' however transparent it is.
        for (int x = 0; x < picture.width(); ++x)
            row += (picture.pixel(x, y) & 0xFFFFFF) == 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(BlockMapTest, APictureIsReadCellByCellAndWrittenBackCropped)
{
    TestPicture picture(60, 12, WhitePixel);
    picture.At(3, 2) = picture.At(5, 4) = BlackPixel;
    picture.At(56, 1) = picture.At(2, 11) = BlackPixel; // beyond the 54 x 10 grid: lost
    ASSERT_TRUE(WritePng(DataFile("Images/map.png"), picture, false));
    BlockMap map;
    ASSERT_TRUE(map.loadBlockMap("Lumbra_Data/Images/map.png"));
    EXPECT_TRUE(map.cell(3, 2));
    EXPECT_TRUE(map.cell(5, 4));
    EXPECT_FALSE(map.cell(4, 2));
    // The set cells (3, 2) and (5, 4) span columns 3 to 5 and rows 2 to 4, hence three by three.
    EXPECT_EQ(Rows(map.blockMapToPicture()), (std::vector<std::string>{"#..", "...", "..#"}));
}

TEST_F(BlockMapTest, AnEmptyMapIsOneFuchsiaPixel)
{
    BlockMap map;
    const QImage picture = map.blockMapToPicture();
    ASSERT_EQ(picture.size(), QSize(1, 1));
    const QRgb c = picture.pixel(0, 0);
    EXPECT_EQ((std::vector<int>{qRed(c), qGreen(c), qBlue(c)}), (std::vector<int>{255, 0, 255}));
}

TEST_F(BlockMapTest, AMissingPictureLeavesTheMapAsItWas)
{
    BlockMap map;
    // A set cell would reveal a load that clears the map before it fails.
    map.setCell(1, 1, true);
    EXPECT_FALSE(map.loadBlockMap("Lumbra_Data/Images/none.png"));
    EXPECT_TRUE(map.cell(1, 1));
}

TEST_F(BlockMapTest, TheSavedMapLoadsAsTheSameCellsAndIsPreferredAtTheNextStart)
{
    EXPECT_EQ(blockMapFileToLoad(), "Lumbra_Data/Images/Minecraft_Logo_Default.png");
    BlockMap map;
    ASSERT_TRUE(map.loadBlockMap(blockMapFileToLoad()));
    // These two opposite corners stretch the picture over the whole 54 x 10 grid. Cropping then
    // removes nothing, and every cell loads back at its old place.
    map.setCell(0, 0, true);
    map.setCell(53, 9, true);
    ASSERT_TRUE(map.saveBlockMap());
    EXPECT_EQ(blockMapFileToLoad(), "Lumbra_Data/Images/Minecraft_Logo.png");
    BlockMap again;
    ASSERT_TRUE(again.loadBlockMap(blockMapFileToLoad()));
    for (int row = 0; row < BlockMap::kRows; ++row)
        for (int column = 0; column < BlockMap::kColumns; ++column)
            EXPECT_EQ(again.cell(column, row), map.cell(column, row)) << column << "," << row;
}

} // namespace
