// The ".fnt" file: the picture (raw and run-length), the glyph block, their
// damaged forms, and the writer the font builder uses.
#include <gtest/gtest.h>

#include <cstring>

#include "render/font_file.h"
#include "support/test_support.h"

namespace
{

std::string U16(std::uint16_t v)
{
    return {char(v & 0xFF), char(v >> 8)};
}
std::string U32(std::uint32_t v)
{
    return U16(std::uint16_t(v)) + U16(std::uint16_t(v >> 16));
}
std::string U64(std::uint64_t v)
{
    return U32(std::uint32_t(v)) + U32(std::uint32_t(v >> 32));
}
std::string F64(double d)
{
    std::uint64_t raw;
    std::memcpy(&raw, &d, 8);
    return U64(raw);
}

std::string TgaHeader(bool runLength, std::uint16_t w, std::uint16_t h, std::uint8_t depth)
{
    return HexBytes(runLength ? "00 00 0A 00 00 00 00 00 00 00 00 00"
                              : "00 00 02 00 00 00 00 00 00 00 00 00") +
           U16(w) + U16(h) + char(depth) + char(0);
}

std::string GlyphRecord(std::uint16_t ch, std::int32_t xOffset, std::int32_t xAdvance, std::uint32_t w,
                        std::uint32_t h, double u0, double v0, double u1, double v1)
{
    return U16(ch) + U32(std::uint32_t(xOffset)) + U32(std::uint32_t(xAdvance)) + U32(w) + U32(h) + F64(u0) +
           F64(v0) + F64(u1) + F64(v1);
}

// A glyph block with its trailer, placed after picture bytes.
std::string WithGlyphBlock(const std::string& picture, const std::string& tag, std::int32_t count,
                           std::uint32_t space, const std::string& records)
{
    return picture + tag + U32(std::uint32_t(count)) + U32(space) + records + "FS" + U64(picture.size());
}

} // namespace

TEST(FontFile, ReadsRawPictureSwappingBlueAndRed)
{
    // 2 x 2 at 24 bits, bottom row first in the file.
    const std::string file = TgaHeader(false, 2, 2, 24) + HexBytes("01 02 03 04 05 06 07 08 09 0A 0B 0C");
    TFontPicture picture;
    std::string error;
    ASSERT_TRUE(ReadFontPicture(file, picture, error)) << error;
    EXPECT_EQ(picture.Width, 2u);
    EXPECT_EQ(picture.Height, 2u);
    EXPECT_EQ(picture.BytesPerPixel, 3u);
    const std::vector<std::uint8_t> expected{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    EXPECT_EQ(picture.Pixels, expected);
}

TEST(FontFile, ReadsRunLengthPictureWithRunsAndRawPackets)
{
    // 4 x 1 at 32 bits: a run of 3 (header 0x82), then one raw pixel (header 0x00).
    const std::string file = TgaHeader(true, 4, 1, 32) + HexBytes("82 10 20 30 40 00 01 02 03 04");
    TFontPicture picture;
    std::string error;
    ASSERT_TRUE(ReadFontPicture(file, picture, error)) << error;
    EXPECT_EQ(picture.BytesPerPixel, 4u);
    const std::vector<std::uint8_t> expected{0x30, 0x20, 0x10, 0x40, 0x30, 0x20, 0x10, 0x40,
                                             0x30, 0x20, 0x10, 0x40, 0x03, 0x02, 0x01, 0x04};
    EXPECT_EQ(picture.Pixels, expected);
}

TEST(FontFile, RunLengthPacketPastThePictureFails)
{
    // 2 x 2 = 4 pixels, but the first packet repeats its pixel 5 times.
    struct Case {
        const char* name;
        std::string packets;
    } cases[] = {
        {"run too long", HexBytes("84 01 02 03")},
        {"raw too long", HexBytes("04 01 02 03 01 02 03 01 02 03 01 02 03 01 02 03")},
        {"second packet too long", HexBytes("81 01 02 03 82 04 05 06")},
    };
    for (const Case& c : cases) {
        TFontPicture picture;
        std::string error;
        EXPECT_FALSE(ReadFontPicture(TgaHeader(true, 2, 2, 24) + c.packets, picture, error)) << c.name;
        EXPECT_EQ(error, "a run-length packet runs past the end of the picture") << c.name;
        EXPECT_TRUE(picture.Pixels.empty()) << c.name;
    }
}

TEST(FontFile, DamagedPicturesFailWithTheirReason)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "the picture header is cut short"},
        {"short signature", HexBytes("00 00 02 00"), "the picture header is cut short"},
        {"signature without sizes", HexBytes("00 00 02 00 00 00 00 00 00 00 00 00 04 00"),
         "the picture header is cut short"},
        {"colour-mapped", HexBytes("00 01 01 00 00 00 00 00 00 00 00 00 01 00 01 00 18 00 00 00 00"),
         "the picture is not an uncompressed or run-length true-colour TGA"},
        {"identification field", HexBytes("05 00 02 00 00 00 00 00 00 00 00 00 01 00 01 00 18 00 00 00 00"),
         "the picture is not an uncompressed or run-length true-colour TGA"},
        {"zero width", TgaHeader(false, 0, 4, 24), "the picture has no pixels"},
        {"zero height", TgaHeader(false, 4, 0, 24), "the picture has no pixels"},
        {"16 bits", TgaHeader(false, 1, 1, 16) + "ab", "the picture has 16 bits per pixel, not 24 or 32"},
        {"absurd width", TgaHeader(false, 65535, 65535, 32),
         "the picture is larger than 16384 pixels on a side"},
        {"raw cut short", TgaHeader(false, 2, 2, 24) + HexBytes("01 02 03 04 05 06"),
         "the picture's pixels are cut short"},
        {"large raw, tiny file", TgaHeader(false, 16384, 16384, 32) + "xyz",
         "the picture's pixels are cut short"},
        {"large run-length, tiny file", TgaHeader(true, 16384, 16384, 32) + HexBytes("ff 01 02 03 04"),
         "the picture's pixels are cut short"},
        {"run-length without packets", TgaHeader(true, 2, 2, 24), "the picture's pixels are cut short"},
        {"run without its pixel", TgaHeader(true, 2, 2, 24) + HexBytes("83 01 02"),
         "the picture's pixels are cut short"},
        {"raw packet cut short", TgaHeader(true, 2, 2, 24) + HexBytes("03 01 02 03 04 05 06"),
         "the picture's pixels are cut short"},
    };
    for (const Case& c : cases) {
        TFontPicture picture;
        std::string error;
        EXPECT_FALSE(ReadFontPicture(c.bytes, picture, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(FontFile, ReadsGlyphBlockInFileOrder)
{
    const std::string picture = TgaHeader(false, 1, 1, 24) + HexBytes("00 00 00");
    const std::string records = GlyphRecord(u'A', 1, 5, 4, 9, 0.0, 0.25, 0.5, 0.75) +
                                GlyphRecord(0xFFFF, -2, 3, 1, 2, 0.5, 0.0, 1.0, 0.5);
    // Bytes between the picture and the block are allowed.
    const std::string file = picture + "padding" + "FStd" + U32(2) + U32(7) + records + "FS" +
                             U64(0xABCD000000000000ull + picture.size() + 7);
    TFontGlyphBlock block;
    std::string error;
    ASSERT_TRUE(ReadFontGlyphBlock(file, block, error)) << error;
    EXPECT_EQ(block.SpaceWidth, 7u);
    ASSERT_EQ(block.Glyphs.size(), 2u);
    const TFontGlyph& a = block.Glyphs[0];
    EXPECT_EQ(a.Char, u'A');
    EXPECT_EQ(a.XOffset, 1);
    EXPECT_EQ(a.XAdvance, 5);
    EXPECT_EQ(a.Width, 4u);
    EXPECT_EQ(a.Height, 9u);
    EXPECT_DOUBLE_EQ(a.U0, 0.0);
    EXPECT_DOUBLE_EQ(a.V0, 0.25);
    EXPECT_DOUBLE_EQ(a.U1, 0.5);
    EXPECT_DOUBLE_EQ(a.V1, 0.75);
    EXPECT_EQ(block.Glyphs[1].Char, 0xFFFF);
    EXPECT_EQ(block.Glyphs[1].XOffset, -2);
}

TEST(FontFile, DamagedGlyphBlocksFailWithTheirText)
{
    const std::string picture = TgaHeader(false, 1, 1, 24) + HexBytes("00 00 00");
    const std::string record = GlyphRecord(u'A', 0, 4, 4, 8, 0, 0, 1, 1);
    std::string goodFile = WithGlyphBlock(picture, "FStd", 1, 3, record);
    std::string noTrailer = goodFile;
    noTrailer[noTrailer.size() - 10] = 'X';
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"shorter than the trailer", "FS1234", FontNotValidText},
        {"trailer not FS", noTrailer, FontNotValidText},
        {"offset past the end", picture + "FS" + U64(100000), FontNotValidText},
        {"tag cut off by the end", picture + "FS" + U64(picture.size() + 8), FontNotValidText},
        {"damaged tag", WithGlyphBlock(picture, "XXtd", 1, 3, record), FontNotValidText},
        {"other version", WithGlyphBlock(picture, "FSv2", 1, 3, record), FontVersionMismatchText},
        {"FS then other bytes", WithGlyphBlock(picture, "FSab", 1, 3, record), FontVersionMismatchText},
        {"negative count", WithGlyphBlock(picture, "FStd", -1, 3, record), FontNotValidText},
        {"more glyphs than records", WithGlyphBlock(picture, "FStd", 2, 3, record), FontNotValidText},
        {"absurd count", WithGlyphBlock(picture, "FStd", 0x7FFFFFFF, 3, record), FontNotValidText},
        {"header cut short", picture + "FStd" + U32(1) + "FS" + U64(picture.size()), FontNotValidText},
    };
    for (const Case& c : cases) {
        TFontGlyphBlock block;
        std::string error;
        EXPECT_FALSE(ReadFontGlyphBlock(c.bytes, block, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(block.Glyphs.empty()) << c.name;
    }
    TFontGlyphBlock block;
    std::string error;
    EXPECT_TRUE(ReadFontGlyphBlock(goodFile, block, error)) << error;
}

TEST(FontFile, WriterRoundTripsThroughTheReader)
{
    // A picture with runs and single pixels, both wider than one packet.
    TFontPicture picture;
    picture.Width = 300;
    picture.Height = 3;
    picture.BytesPerPixel = 4;
    for (std::uint32_t y = 0; y < picture.Height; ++y)
        for (std::uint32_t x = 0; x < picture.Width; ++x) {
            const std::uint8_t v = y == 1 ? std::uint8_t(x * 7) : std::uint8_t(x / 150);
            picture.Pixels.insert(picture.Pixels.end(), {v, std::uint8_t(v + 1), std::uint8_t(y), 255});
        }
    TFontGlyphBlock block;
    block.SpaceWidth = 5;
    block.Glyphs.push_back({1, 6, 4, 3, u'x', 0.125, 0.0, 0.25, 1.0});
    block.Glyphs.push_back({0, 2, 2, 3, 0x00E9, 0.5, 0.25, 0.75, 0.5});

    for (bool runLength : {false, true}) {
        const std::string file = WriteFontFile(picture, block, runLength);
        ASSERT_FALSE(file.empty());
        TFontPicture readPicture;
        TFontGlyphBlock readBlock;
        std::string error;
        ASSERT_TRUE(ReadFontPicture(file, readPicture, error)) << error;
        ASSERT_TRUE(ReadFontGlyphBlock(file, readBlock, error)) << error;
        EXPECT_EQ(readPicture.Width, picture.Width);
        EXPECT_EQ(readPicture.Height, picture.Height);
        EXPECT_EQ(readPicture.Pixels, picture.Pixels) << "run-length " << runLength;
        EXPECT_EQ(readBlock.SpaceWidth, 5u);
        ASSERT_EQ(readBlock.Glyphs.size(), 2u);
        EXPECT_EQ(readBlock.Glyphs[1].Char, 0x00E9);
        EXPECT_DOUBLE_EQ(readBlock.Glyphs[1].V1, 0.5);
        if (runLength) {
            EXPECT_EQ(static_cast<unsigned char>(file[2]), 0x0A);
            EXPECT_LT(file.size(), 18 + picture.Pixels.size()) << "the runs were not compressed";
        }
    }
}

TEST(FontFile, WriterRefusesInconsistentPictures)
{
    TFontPicture picture;
    picture.Width = 2;
    picture.Height = 2;
    picture.BytesPerPixel = 4;
    picture.Pixels.resize(12); // one pixel short
    EXPECT_TRUE(WriteFontFile(picture, {}, true).empty());
    picture.Pixels.resize(16);
    picture.BytesPerPixel = 2;
    EXPECT_TRUE(WriteFontFile(picture, {}, false).empty());
}
