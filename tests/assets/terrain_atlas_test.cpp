/*
 * Checks how a terrain picture becomes the padded texture atlas and the preview picture. A picture
 * first goes through normaliseTerrain, which gives a 256 x 256 ARGB32 image. buildTerrainAtlas
 * accepts that form and spreads its 16-pixel tiles over the 32-pixel cells of a 512 x 512 image.
 * The preview tests mount game archives on an ArchiveStack over a temporary folder and compare the
 * results with the known colours of the fixture's tiles. Row 0 is the top row here, so tile (c, r)
 * of a terrain starts at pixel (16c, 16r).
 */
#include "assets/terrain_atlas.h"

#include <gtest/gtest.h>

#include "assets/archive_stack.h"
#include "assets_test_helpers.h"
#include "modern_install.h"

using namespace lumbra;

namespace
{

// A picture decoded from the PNG of a test picture, with or without alpha.
QImage ToPicture(const TestPicture& picture, int bpp = 32)
{
    return decodeImage(EncodePng(picture, bpp == 32));
}

// Every pixel of the normalised fixture differs, and tile (15, 15) is fully
// transparent while other tiles carry partial alpha.
TestPicture DistinctTerrain()
{
    TestPicture picture(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Alpha falls from 255 in a tile's first column to 240 in its last, so a strip copied
            // from the wrong edge column shows up in alpha as well as in colour.
            std::uint8_t alpha =
                (x / 16 == 15 && y / 16 == 15) ? 0 : static_cast<std::uint8_t>(255 - (x % 16));
            // Red holds x and green holds y, so a failing pixel tells which source pixel it came
            // from. Pixel (20, 3) is red 20, green 3, blue 60 + 21 = 81 and alpha 255 - 4 = 251.
            picture.At(x, y) = Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>((x * 3 + y * 7) & 255), alpha};
        }
    return picture;
}

// Packs a fixture colour the way QImage::pixel returns it, so that the two compare with a plain
// ==.
QRgb Argb(Rgba c)
{
    return qRgba(c.R, c.G, c.B, c.A);
}

} // namespace

// Works out the expected colour of all 512 x 512 atlas pixels from the source terrain instead of
// comparing with a stored picture. Each cell has its tile in the middle, 8 pixels in from every
// side.
TEST(TerrainAtlas, EveryCellHoldsItsTileEdgeStripsAndClearCorners)
{
    TestPicture terrain = DistinctTerrain();
    QImage normalised = normaliseTerrain(ToPicture(terrain));
    ASSERT_FALSE(normalised.isNull());
    QImage atlas = buildTerrainAtlas(normalised);
    ASSERT_FALSE(atlas.isNull());
    ASSERT_EQ(unsigned(atlas.width()), 512u);
    ASSERT_EQ(unsigned(atlas.height()), 512u);
    ASSERT_EQ(atlas.format(), QImage::Format_ARGB32);

    // Both loops stop at five mismatches, as a layout error would otherwise report many thousands
    // of pixels.
    int mismatches = 0;
    for (int y = 0; y < 512 && mismatches < 5; ++y)
        for (int x = 0; x < 512 && mismatches < 5; ++x) {
            // Splits an atlas pixel into its cell and the place within it. Pixel (111, 163) is
            // cell (3, 5) at (15, 3): inside the tile across but above it, so ty = clamp(-5, 0,
            // 15) = 0 and the expected source pixel is (48 + 7, 80 + 0).
            int c = x / 32, r = y / 32, lx = x % 32, ly = y % 32;
            bool insideX = lx >= 8 && lx <= 23, insideY = ly >= 8 && ly <= 23;
            Rgba expected{0, 0, 0, 0};
            // A pixel outside the tile in both directions lies in one of the cell's four 8 x 8
            // corners and keeps the clear colour set above.
            if (insideX || insideY) {
                // Outside the tile, strips repeat the nearest edge row or column.
                int tx = std::clamp(lx - 8, 0, 15), ty = std::clamp(ly - 8, 0, 15);
                expected = terrain.At(16 * c + tx, 16 * r + ty);
            }
            Rgba got = PixelFromTop(atlas, x, y);
            if (!(got == expected)) {
                ++mismatches;
                ADD_FAILURE() << "atlas pixel " << x << "," << y << " is " << got << ", expected "
                              << expected;
            }
        }

    // A few points stated outright.
    EXPECT_EQ(PixelFromTop(atlas, 32 * 3 + 8 + 15, 32 * 5 + 3), terrain.At(16 * 3 + 15, 16 * 5));
    // Cell origin (128, 192) is local (0, 0), a corner, and the next check takes the opposite
    // corner of the last cell.
    EXPECT_EQ(PixelFromTop(atlas, 32 * 4, 32 * 6), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(PixelFromTop(atlas, 32 * 15 + 31, 32 * 15 + 31), (Rgba{0, 0, 0, 0}));
    // The outermost columns 0 and 31 of a cell repeat the tile's columns 0 and 15, so a strip
    // reaches right to the cell's border.
    EXPECT_EQ(PixelFromTop(atlas, 32 * 2 + 0, 32 * 7 + 12), terrain.At(16 * 2, 16 * 7 + 4));
    EXPECT_EQ(PixelFromTop(atlas, 32 * 2 + 31, 32 * 7 + 12), terrain.At(16 * 2 + 15, 16 * 7 + 4));
    EXPECT_EQ(PixelFromTop(atlas, 32 * 9 + 10, 32 * 1 + 31), terrain.At(16 * 9 + 2, 16 * 1 + 15));
    // The transparent tile stays transparent in its cell and strips.
    for (int y = 32 * 15; y < 512; ++y)
        for (int x = 32 * 15; x < 512; ++x)
            ASSERT_EQ(PixelFromTop(atlas, x, y).A, 0) << x << "," << y;
}

TEST(TerrainAtlas, NormalisingRescalesToTwoHundredFiftySixSquare)
{
    struct Case {
        const char* What;
        int TileWidth, TileHeight, Bpp;
    };
    const Case cases[] = {
        {"256 x 256, 32 bits", 16, 16, 32},     {"512 x 512 is halved", 32, 32, 32},
        {"128 x 128 is doubled", 8, 8, 32},     {"256 x 512 is squeezed", 16, 32, 32},
        {"1024 x 256 is squeezed", 64, 16, 24}, {"256 x 256, 24 bits", 16, 16, 24},
    };
    for (const Case& c : cases) {
        // A tile size of 64 x 16 gives a 1024 x 256 picture: there are 16 tiles each way whatever
        // the shape, and both directions are scaled on their own.
        TestPicture picture(16 * c.TileWidth, 16 * c.TileHeight);
        for (int r = 0; r < 16; ++r)
            for (int col = 0; col < 16; ++col) {
                Rgba colour = GameTileColour(col, r);
                // The 24-bit PNG carries no alpha, so its tiles come back opaque, even those with
                // a translucent fixture colour.
                if (c.Bpp == 24)
                    colour.A = 255;
                picture.FillRect(col * c.TileWidth, r * c.TileHeight, c.TileWidth, c.TileHeight, colour);
            }
        QImage normalised = normaliseTerrain(ToPicture(picture, c.Bpp));
        ASSERT_FALSE(normalised.isNull()) << c.What;
        EXPECT_EQ(unsigned(normalised.width()), 256u) << c.What;
        EXPECT_EQ(unsigned(normalised.height()), 256u) << c.What;
        EXPECT_EQ(normalised.format(), QImage::Format_ARGB32) << c.What;
        for (int r = 0; r < 16; ++r)
            for (int col = 0; col < 16; ++col) {
                Rgba expected = GameTileColour(col, r);
                if (c.Bpp == 24)
                    expected.A = 255;
                // Samples near the middle of each tile, at (7, 8), because smooth scaling may
                // blend neighbouring tiles along their edges.
                ASSERT_EQ(PixelFromTop(normalised, 16 * col + 7, 16 * r + 8), expected)
                    << c.What << " tile " << col << "," << r;
            }
    }
}

// The right size already means no resampling at all. Colours under zero alpha in tile (15, 15) are
// compared too, so a detour through a premultiplied format, which loses them, would fail here.
TEST(TerrainAtlas, NormalisingKeepsATwoHundredFiftySixPicturePixelForPixel)
{
    TestPicture terrain = DistinctTerrain();
    QImage normalised = normaliseTerrain(ToPicture(terrain));
    ASSERT_FALSE(normalised.isNull());
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(PixelFromTop(normalised, x, y), terrain.At(x, y)) << x << "," << y;
}

TEST(TerrainAtlas, PalettePictureIsConverted)
{
    QImage palette(256, 256, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(30, 20, 10), qRgb(50, 100, 200)});
    // Indices form a checkerboard of tiles: pixel (3, 3) has index 0 and pixel (20, 3) has index
    // (1 + 0) % 2 = 1. Without the conversion the palette would not become ARGB colours.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            palette.scanLine(y)[x] = static_cast<uchar>((x / 16 + y / 16) % 2);
    QImage normalised = normaliseTerrain(palette);
    ASSERT_FALSE(normalised.isNull());
    EXPECT_EQ(PixelFromTop(normalised, 3, 3), (Rgba{30, 20, 10, 255}));
    EXPECT_EQ(PixelFromTop(normalised, 20, 3), (Rgba{50, 100, 200, 255}));
}

// One case for each condition: no picture, the right format at the wrong size, and the right size
// in the wrong format. A null result is the only sign of refusal, so callers have to check for it.
TEST(TerrainAtlas, BuildRefusesPicturesThatAreNotNormalised)
{
    EXPECT_TRUE(buildTerrainAtlas(QImage()).isNull());
    EXPECT_TRUE(buildTerrainAtlas(QImage(128, 128, QImage::Format_ARGB32)).isNull());
    EXPECT_TRUE(buildTerrainAtlas(QImage(256, 256, QImage::Format_RGB888)).isNull());
    EXPECT_TRUE(normaliseTerrain(QImage()).isNull());
}

// Follows one archive stack through a jar and then a texture pack mounted on top of it, checking
// which source the pictures come from.
TEST(TerrainPreview, ComesFromTheActiveSourceAndShowsTiles)
{
    TempDir dir;
    GameFolderOptions options;
    options.Music = false;
    options.Packs.push_back(TexturePackOptions{});
    ASSERT_TRUE(MakeGameFolder(dir / "game", options));
    ArchiveStack zips(dir / "Lumbra_Data/Images/");
    zips.mount(dir / "game/bin/minecraft.jar");

    QImage preview = loadTerrainPreview(&zips);
    ASSERT_EQ(preview.size(), QSize(256, 256));
    // Pixel (72, 40) is the middle of tile (4, 2). The next check finds tile (15, 15) still clear,
    // so the preview keeps alpha.
    EXPECT_EQ(preview.pixel(16 * 4 + 8, 16 * 2 + 8), Argb(GameTileColour(4, 2)));
    EXPECT_EQ(qAlpha(preview.pixel(16 * 15 + 3, 16 * 15 + 3)), 0);

    // A mounted pack wins; the dialog's picture is made once and then kept.
    zips.mount(dir / "game/texturepacks/pack.zip");
    // Starts null and is passed to every showGameImage call below, which keeps the whole terrain
    // in it between calls.
    QImage terrainPicture;
    QImage tile;
    // The position counts in tiles, not pixels: (3, 2) with a size of 16 x 16 cuts out the tile in
    // column 3, row 2.
    ASSERT_TRUE(showGameImage(&zips, tile, "terrain.png", vector2i(3, 2), 16, 16, terrainPicture));
    ASSERT_EQ(tile.size(), QSize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(tile.pixel(x, y), Argb(PackTileColour(0, 3, 2))) << x << "," << y;
    EXPECT_EQ(terrainPicture.size(), QSize(256, 256));

    QImage whole;
    // A size of 0 x 0 asks for the whole picture.
    ASSERT_TRUE(showGameImage(&zips, whole, "terrain.png", vector2i(0, 0), 0, 0, terrainPicture));
    EXPECT_EQ(whole.size(), QSize(256, 256));
    EXPECT_EQ(whole.pixel(16 * 9 + 1, 16 * 6 + 1), Argb(PackTileColour(0, 9, 6)));

    QImage skin;
    ASSERT_TRUE(showGameImage(&zips, skin, "mob/char.png", vector2i(0, 0), 0, 0, terrainPicture));
    EXPECT_EQ(skin.size(), QSize(64, 32));
    EXPECT_EQ(skin.pixel(10, 10), Argb(SkinFaceColour("char")));
    EXPECT_EQ(skin.pixel(30, 20), Argb(SkinBaseColour("char")));

    // Filled with a known colour to show that a failed call returns false and leaves the caller's
    // picture as it was.
    QImage kept(4, 4, QImage::Format_ARGB32);
    kept.fill(Qt::red);
    CapturedLog log;
    EXPECT_FALSE(showGameImage(&zips, kept, "mob/nothing.png", vector2i(0, 0), 0, 0, terrainPicture));
    EXPECT_EQ(kept.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(TerrainPreview, NothingWithoutATerrainPicture)
{
    TempDir dir;
    ScopedEnv app("LUMBRA_APP_DIR", dir.Path());
    ArchiveStack zips(dir / "Lumbra_Data/Images/");
    CapturedLog log;
    EXPECT_TRUE(loadTerrainPreview(&zips).isNull());
    // The message names the file in the data folder, where the search ends when no archive is
    // mounted.
    EXPECT_TRUE(log.Has("Unable to find: <" + dir / "Lumbra_Data/Images/terrain.png>")) << log.All();
}

TEST(TerrainPreview, GrassAndLeavesAreColouredOnceAsTheSaverDrawsThem)
{
    TempDir dir;
    ScopedEnv app("LUMBRA_APP_DIR", dir.Path());
    GameFolderOptions old;
    old.Music = false;
    ASSERT_TRUE(MakeGameFolder(dir / "old", old));
    ModernInstallOptions modern;
    modern.Music = false;
    ASSERT_TRUE(MakeModernInstall(dir / "modern", modern));
    // Multiplies each channel and divides by 255, rounding down: level 200 under 0x91 (145) gives
    // 29000 / 255 = 113. The expected values are exact, so rounding any other way here would break
    // the comparison.
    auto times = [](Rgba colour, std::uint32_t rgb) {
        return qRgb(colour.R * static_cast<int>((rgb >> 16) & 0xFF) / 255,
                    colour.G * static_cast<int>((rgb >> 8) & 0xFF) / 255, colour.B * static_cast<int>(rgb & 0xFF) / 255);
    };
    const Rgba grey{GreyTileLevel, GreyTileLevel, GreyTileLevel, 255};
    struct Case {
        const char* What;
        std::string Jar;
        int Column, Row;
        QRgb Expected;
    };
    const Case cases[] = {
        // The old single picture's grey tiles take the fixed green, as the blocks do.
        {"old grass top", dir / "old/bin/minecraft.jar", 0, 0, times(GameTileColour(0, 0), kFixedGreen)},
        {"old leaves", dir / "old/bin/minecraft.jar", 4, 3, times(GameTileColour(4, 3), kFixedGreen)},
        {"old opaque leaves", dir / "old/bin/minecraft.jar", 5, 3, times(GameTileColour(5, 3), kFixedGreen)},
        {"old stone", dir / "old/bin/minecraft.jar", 1, 0, Argb(GameTileColour(1, 0))},
        // A stitched terrain is coloured once, with the game's plains colours, as it is stitched.
        {"stitched grass top", dir / "modern/versions/1.20.1/1.20.1.jar", 0, 0, times(grey, 0x91BD59)},
        {"stitched leaves", dir / "modern/versions/1.20.1/1.20.1.jar", 4, 3, times(grey, 0x48B518)},
        {"stitched grass side's fringe", dir / "modern/versions/1.20.1/1.20.1.jar", 3, 0, times(grey, 0x91BD59)},
    };
    for (const Case& c : cases) {
        // A new stack for each case, so that an earlier jar cannot supply the picture.
        ArchiveStack zips(dir / "Lumbra_Data/Images/");
        ASSERT_TRUE(zips.mount(c.Jar)) << c.What;
        const QImage preview = loadTerrainPreview(&zips);
        ASSERT_EQ(preview.size(), QSize(256, 256)) << c.What;
        // Row 1 of the tile, not its middle, because the grass side is tinted only in the fringe
        // along its top.
        const QRgb pixel = preview.pixel(16 * c.Column + 8, 16 * c.Row + 1);
        // Channels are compared one by one without alpha, since times() always returns an opaque
        // colour whatever the tile's own alpha.
        EXPECT_EQ(qRed(pixel), qRed(c.Expected)) << c.What;
        EXPECT_EQ(qGreen(pixel), qGreen(c.Expected)) << c.What;
        EXPECT_EQ(qBlue(pixel), qBlue(c.Expected)) << c.What;
    }
}
