#include "assets/image_loading.h"
#include "config/block_map.h"
#include "config_test_support.h"
#include "game_folder.h"

#include <vector>

namespace
{

using BlockMapTest = TConfigTest;

const TRGBA BlackPixel{0, 0, 0, 255};
const TRGBA WhitePixel{255, 255, 255, 255};

// Rows of a bitmap from the top, '#' for black and '.' for anything else.
std::vector<std::string> Rows(FIBITMAP* bitmap)
{
    std::vector<std::string> rows;
    const unsigned h = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < h; ++y) {
        std::string row;
        for (unsigned x = 0; x < FreeImage_GetWidth(bitmap); ++x) {
            RGBQUAD c{};
            FreeImage_GetPixelColor(bitmap, x, h - 1 - y, &c);
            row += (c.rgbRed == 0 && c.rgbGreen == 0 && c.rgbBlue == 0) ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST_F(BlockMapTest, APictureIsReadCellByCellAndWrittenBackCropped)
{
    TPicture picture(60, 12, WhitePixel);
    picture.At(3, 2) = picture.At(5, 4) = BlackPixel;
    picture.At(56, 1) = picture.At(2, 11) = BlackPixel; // beyond the 54 x 10 grid: lost
    ASSERT_TRUE(WritePng(DataFile("Images/map.png"), picture, false));
    TBlockMap map;
    ASSERT_TRUE(map.LoadBlockMap("Lumbra_Data/Images/map.png"));
    EXPECT_TRUE(map.Cell(3, 2));
    EXPECT_TRUE(map.Cell(5, 4));
    EXPECT_FALSE(map.Cell(4, 2));
    TBitmapPtr bitmap(map.BlockMapToBitmap());
    EXPECT_EQ(Rows(bitmap.get()), (std::vector<std::string>{"#..", "...", "..#"}));
}

TEST_F(BlockMapTest, AnEmptyMapIsOneFuchsiaPixel)
{
    TBlockMap map;
    TBitmapPtr bitmap(map.BlockMapToBitmap());
    ASSERT_EQ(FreeImage_GetWidth(bitmap.get()), 1u);
    ASSERT_EQ(FreeImage_GetHeight(bitmap.get()), 1u);
    RGBQUAD c{};
    FreeImage_GetPixelColor(bitmap.get(), 0, 0, &c);
    EXPECT_EQ((std::vector<int>{c.rgbRed, c.rgbGreen, c.rgbBlue}), (std::vector<int>{255, 0, 255}));
}

TEST_F(BlockMapTest, AMissingPictureLeavesTheMapAsItWas)
{
    TBlockMap map;
    map.SetCell(1, 1, true);
    EXPECT_FALSE(map.LoadBlockMap("Lumbra_Data/Images/none.png"));
    EXPECT_TRUE(map.Cell(1, 1));
}

TEST_F(BlockMapTest, TheSavedMapLoadsAsTheSameCellsAndIsPreferredAtTheNextStart)
{
    EXPECT_EQ(BlockMapFileToLoad(), "Lumbra_Data/Images/Minecraft_Logo_Default.png");
    TBlockMap map;
    ASSERT_TRUE(map.LoadBlockMap(BlockMapFileToLoad()));
    map.SetCell(0, 0, true);
    map.SetCell(53, 9, true);
    ASSERT_TRUE(map.SaveBlockMap());
    EXPECT_EQ(BlockMapFileToLoad(), "Lumbra_Data/Images/Minecraft_Logo.png");
    TBlockMap again;
    ASSERT_TRUE(again.LoadBlockMap(BlockMapFileToLoad()));
    for (int row = 0; row < TBlockMap::Rows; ++row)
        for (int column = 0; column < TBlockMap::Columns; ++column)
            EXPECT_EQ(again.Cell(column, row), map.Cell(column, row)) << column << "," << row;
}

} // namespace
