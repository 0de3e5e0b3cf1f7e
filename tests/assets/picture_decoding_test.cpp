// Pictures of every format and header variant a user or a pack may bring,
// decoded by the path the saver uses, pixel for pixel; and damaged or hostile
// pictures, each refused with a report.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/resource.h>

#include "assets/archive_stack.h"
#include "assets/image_loading.h"
#include "assets/stitched_terrain.h"
#include "assets_test_helpers.h"
#include "picture_files.h"

using namespace lumbra;

namespace
{

// Five by three, every pixel a colour of its own; alpha where asked.
TestPicture Distinct(bool withAlpha)
{
    TestPicture picture(5, 3);
    // The factors keep every channel within a byte without wrapping. The lowest alpha is 255 - 120
    // - 40 = 95, so no pixel here counts as clear and every colour gets compared.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.At(x, y) = Rgba{static_cast<std::uint8_t>(20 + 45 * x), static_cast<std::uint8_t>(30 + 80 * y),
                                     static_cast<std::uint8_t>(200 - 30 * x - 20 * y),
                                     static_cast<std::uint8_t>(withAlpha ? 255 - 60 * y - 10 * x : 255)};
    return picture;
}

// Pixels are set in ARGB32, which stores colour and alpha unscaled, and converted once at the end.
// The target format can therefore be one that setPixel could not fill from an RGBA value.
QImage ToImage(const TestPicture& picture, QImage::Format format)
{
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const Rgba& p = picture.At(x, y);
            image.setPixel(x, y, qRgba(p.R, p.G, p.B, p.A));
        }
    return image.convertToFormat(format);
}

// A palette of three colours, one of them clear, in a 4 x 2 pattern.
TestPicture PalettePicture()
{
    const Rgba colours[] = {{250, 10, 10, 255}, {10, 240, 20, 128}, {0, 0, 0, 0}};
    TestPicture picture(4, 2);
    // The indexes run 1, 0, 2, 1, 0, 2, 1, 0, so all three colours occur and neighbours in a row
    // always differ.
    for (int i = 0; i < 8; ++i)
        picture.At(i % 4, i / 4) = colours[(i * 5 + 1) % 3];
    return picture;
}

// Collects the colours in the order they are met, so for PalettePicture the half-clear green gets
// index 0, the red 1 and the clear one 2. An 8-bit index allows no more than 256 different
// colours.
QImage PaletteImage(const TestPicture& picture)
{
    QImage image(picture.Width, picture.Height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const Rgba& p = picture.At(x, y);
            const QRgb colour = qRgba(p.R, p.G, p.B, p.A);
            if (!table.contains(colour))
                table << colour;
            // For an indexed image setPixel takes an index, and Qt refuses one outside the colour
            // table. The grown table therefore has to be set before the pixel.
            image.setColorTable(table);
            image.setPixel(x, y, static_cast<uint>(table.indexOf(colour)));
        }
    return image;
}

TestPicture Grey()
{
    TestPicture picture(5, 2);
    for (int i = 0; i < 10; ++i) {
        // Ten levels from 0 to 9 * 27 = 243, so the last one still fits a byte.
        const auto level = static_cast<std::uint8_t>(i * 27);
        picture.At(i % 5, i / 5) = Rgba{level, level, level, 255};
    }
    return picture;
}

// Two 16 x 16 squares of grey: JPEG's blocks see one level each, and the
// colour planes it keeps at half size have nothing to blur across the edge.
TestPicture TwoSquares()
{
    TestPicture picture(32, 16, Rgba{200, 200, 200, 255});
    picture.FillRect(16, 0, 16, 16, Rgba{60, 60, 60, 255});
    return picture;
}

// Works on its own copy, so the caller's picture keeps its alpha.
TestPicture Opaque(TestPicture picture)
{
    for (Rgba& p : picture.Pixels)
        p.A = 255;
    return picture;
}

// Nine pixels a side is one more than the 8 x 8 pattern of PNG interlacing, so the passes have to
// carry on into a second block. The values stay in range: at most 224 for red and green and 192
// for blue, with alpha at least 191.
TestPicture Larger()
{
    TestPicture picture(9, 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            picture.At(x, y) = Rgba{static_cast<std::uint8_t>(x * 28), static_cast<std::uint8_t>(y * 28),
                                     static_cast<std::uint8_t>(x * y * 3), static_cast<std::uint8_t>(255 - x * y)};
    return picture;
}

bool Near(const Rgba& a, const Rgba& b, int tolerance)
{
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
           std::abs(a.B - b.B) <= tolerance && std::abs(a.A - b.A) <= tolerance;
}

// Linux gives ru_maxrss in kilobytes, so 204800 becomes 200. It is the highest use since the
// process started and never falls, so a difference between two calls shows only growth beyond the
// earlier peak.
std::uint64_t PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) / 1024;
}

} // namespace

TEST(PictureDecoding, EveryFormatGivesItsPixelsTopRowFirstWithAlphaOnlyWhereTheFileHasIt)
{
    struct Case {
        const char* File;
        std::string Bytes;
        TestPicture Expected;
        bool Alpha; // what decides a texture's four components against three
        int Tolerance;
    };
    const TestPicture withAlpha = Distinct(true);
    const TestPicture opaque = Distinct(false);
    const TestPicture grey = Grey();
    const TestPicture palette = PalettePicture();
    const TestPicture squares = TwoSquares();
    const TestPicture larger = Larger();
    TestPicture gifPicture = PalettePicture();
    // GIF knows only clear and opaque pixels, so the half-clear green is expected as opaque while
    // the clear colour stays clear.
    for (Rgba& p : gifPicture.Pixels)
        if (p.A != 0)
            p.A = 255;
    const std::vector<Case> cases = {
        {"palette.png", EncodeWithQt(PaletteImage(palette), "png"), palette, true, 0},
        {"grey.png", EncodeWithQt(ToImage(grey, QImage::Format_Grayscale8), "png"), grey, false, 0},
        {"grey16.png", EncodeWithQt(ToImage(grey, QImage::Format_Grayscale16), "png"), grey, false, 0},
        {"deep.png", EncodeWithQt(ToImage(withAlpha, QImage::Format_RGBA64), "png"), withAlpha, true, 0},
        {"deep-opaque.png", EncodeWithQt(ToImage(opaque, QImage::Format_RGBX64), "png"), opaque, false, 0},
        {"interlaced.png", InterlacedPng(larger), larger, true, 0},
        {"rgba.png", EncodePng(withAlpha, true), withAlpha, true, 0},
        {"bmp24-40.bmp", BmpFile(opaque, 24, 40), opaque, false, 0},
        {"bmp24-108.bmp", BmpFile(opaque, 24, 108), opaque, false, 0},
        {"bmp24-124.bmp", BmpFile(opaque, 24, 124), opaque, false, 0},
        {"bmp24-top-down.bmp", BmpFile(opaque, 24, 40, true), opaque, false, 0},
        // Without bit masks the fourth byte of a 32-bit BMP is padding.
        {"bmp32-40.bmp", BmpFile(withAlpha, 32, 40), Opaque(withAlpha), false, 0},
        {"bmp32-108.bmp", BmpFile(withAlpha, 32, 108), withAlpha, true, 0},
        {"bmp32-124.bmp", BmpFile(withAlpha, 32, 124), withAlpha, true, 0},
        {"squares.jpg", EncodeWithQt(ToImage(squares, QImage::Format_RGB32), "jpg", 100), squares, false, 3},
        {"palette.gif", GifFile(gifPicture), gifPicture, true, 0},
        // The TGA reader gives every picture an alpha channel, opaque here.
        {"opaque.tga", TgaFile(opaque, false), opaque, true, 0},
        {"alpha-top-down.tga", TgaFile(withAlpha, true, true), withAlpha, true, 0},
    };
    TempDir dir;
    for (const Case& c : cases) {
        ASSERT_FALSE(c.Bytes.empty()) << c.File;
        WriteTestFile(dir / c.File, c.Bytes);
        // Opened before the load so that a picture which decodes but still leaves a message fails
        // too.
        CapturedLog log;
        std::string name = dir / c.File;
        const QImage picture = loadImageFile(name);
        ASSERT_FALSE(picture.isNull()) << c.File << "\n" << log.All();
        EXPECT_TRUE(log.Messages().empty()) << c.File << "\n" << log.All();
        ASSERT_EQ(picture.width(), c.Expected.Width) << c.File;
        ASSERT_EQ(picture.height(), c.Expected.Height) << c.File;
        EXPECT_EQ(picture.hasAlphaChannel(), c.Alpha) << c.File;
        for (int y = 0; y < c.Expected.Height; ++y)
            for (int x = 0; x < c.Expected.Width; ++x) {
                Rgba got = PixelFromTop(picture, x, y);
                const Rgba& want = c.Expected.At(x, y);
                // A clear pixel has no colour to compare.
                if (want.A == 0 && got.A == 0)
                    got = want;
                // The tolerance is 0 for every format but JPEG, whose lossy coding may move a
                // channel by up to 3.
                ASSERT_TRUE(Near(got, want, c.Tolerance))
                    << c.File << " pixel " << x << "," << y << ": " << got << " for " << want;
            }
        // The same bytes from an archive (a pack's picture) decode the same.
        const QImage fromMemory = decodeImage(c.Bytes, nullptr, {}, name.substr(name.rfind('.') + 1));
        // Comparing two QImages takes their format into account, so both are brought to ARGB32
        // first and only the pixels decide.
        EXPECT_EQ(fromMemory.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32))
            << c.File;
    }
}

TEST(PictureDecoding, HostilePicturesAreReportedAndRefusedWithinBoundedMemory)
{
    struct Case {
        const char* File;
        std::string Bytes;
    };
    const std::string png = EncodePng(GameTerrain());
    // A palette of two colours, and pixels that use index 200.
    std::vector<std::uint8_t> indices(16, 1);
    // In a picture 4 pixels wide, index 5 is the pixel at (1, 1). All the others use entry 1, the
    // second colour.
    indices[5] = 200;
    // The first 33 bytes of a PNG are its 8-byte signature and the 25-byte IHDR chunk, so
    // header-only.png states a size but holds no pixels. The TGA case keeps 12 header bytes and
    // then claims 65535 for both width and height.
    const std::vector<Case> cases = {
        {"truncated.png", png.substr(0, png.size() / 2)},
        {"header-only.png", png.substr(0, 33)},
        {"huge.png", PngClaimingSize(65535, 65535)},
        {"negative-height-overflow.bmp", BmpClaiming(0x7FFFFFFF, -0x7FFFFFFF, 32)},
        {"negative-height-wide.bmp", BmpClaiming(70000, -70000, 24)},
        {"zero-width.bmp", BmpClaiming(0, 10, 24)},
        {"past-palette.bmp", BmpWithPalette(4, 4, {Rgba{1, 2, 3, 255}, Rgba{4, 5, 6, 255}}, indices)},
        {"truncated.gif", GifFile(PalettePicture()).substr(0, 20)},
        {"claims-huge.tga", TgaFile(TestPicture(2, 2), false).substr(0, 12) + std::string("\xFF\xFF\xFF\xFF\x20\x00", 6)},
        {"no-picture.png", "this is no picture at all"},
    };
    TempDir dir;
    // Taken before the first load, since the peak can only rise from here.
    const std::uint64_t before = PeakMegabytes();
    for (const Case& c : cases) {
        WriteTestFile(dir / c.File, c.Bytes);
        CapturedLog log;
        std::string name = dir / c.File;
        EXPECT_TRUE(loadImageFile(name).isNull()) << c.File;
        EXPECT_TRUE(log.Has("Unable to read: <" + dir / c.File + ">")) << c.File << "\n" << log.All();
        // A refused picture must not leave a cache, or the next load could find that instead.
        EXPECT_FALSE(TestFileExists(dir / (std::string(c.File).substr(0, std::string(c.File).rfind('.')) + ".stf")))
            << c.File;
    }
    // A PNG's index past its palette is read as the palette's first colour,
    // never as memory beyond the palette.
    WriteTestFile(dir / "past-palette-png.png",
                  PngWithPalette(4, 4, {Rgba{1, 2, 3, 255}, Rgba{4, 5, 6, 255}}, indices));
    std::string name = dir / "past-palette-png.png";
    const QImage read = loadImageFile(name);
    ASSERT_FALSE(read.isNull());
    // The pixel with index 200 reads as the first colour, while its neighbour with the valid index
    // 1 keeps the second. The damage stays with the one pixel.
    EXPECT_EQ(PixelFromTop(read, 1, 1), (Rgba{1, 2, 3, 255}));
    EXPECT_EQ(PixelFromTop(read, 2, 1), (Rgba{4, 5, 6, 255}));
    // Decoding all of them never took more than the largest picture allowed.
    EXPECT_LT(PeakMegabytes() - before, static_cast<std::uint64_t>(kMaxDecodeMegabytes)) << "megabytes";
}

TEST(PictureDecoding, AZipBombOfATerrainPictureIsReportedAndTheDataFoldersIsTaken)
{
    TempDir app;
    ScopedEnv appDir("LUMBRA_APP_DIR", app.Path());
    const TestPicture ours(16, 16, Rgba{10, 20, 30, 255});
    ASSERT_TRUE(WritePng(app / "Lumbra_Data/Images/terrain.png", ours));
    // 300 MB of zeros packed into a few hundred kilobytes.
    const std::string zeros(std::size_t(300) << 20, '\0');
    // The entry bears a valid picture name but unpacks to 314572800 bytes, so it is found first
    // and then has to be refused by size or content.
    ASSERT_TRUE(WriteZip(app / "game.jar", {{"terrain.png", zeros}}));
    ArchiveStack zips(app / "Lumbra_Data/Images/");
    zips.mount(app / "game.jar");
    CapturedLog log;
    const QImage terrain = loadTerrainPicture(&zips);
    ASSERT_FALSE(terrain.isNull());
    // This colour exists only in the data folder's terrain.png, so it proves where the picture
    // came from.
    EXPECT_EQ(PixelFromTop(terrain, 3, 3), (Rgba{10, 20, 30, 255}));
    EXPECT_TRUE(log.All().find("Unable to read: <" + app / "game.jar" + ":terrain.png>") != std::string::npos)
        << log.All();
}
