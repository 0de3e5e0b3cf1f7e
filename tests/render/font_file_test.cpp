// The ".fnt" file: the picture (raw and run-length), the glyph block, their
// damaged forms, and the writer the font builder uses.
#include <gtest/gtest.h>

#include <cstring>

#include "render/font_file.h"
#include "support/test_support.h"

using namespace lumbra;

namespace
{

// Builds font files byte by byte and checks what readFontPicture and readGlyphTable make of them,
// both whole and damaged, then sends writeFontFile's output back through the same readers. The
// small helpers put numbers together in little-endian order, and the larger ones join them into a
// picture header, a glyph record and a complete file. A file is a TGA picture, then a glyph block,
// then a trailer that says where the block starts. The two readers work on the same bytes
// independently, so most tests need only one half to be valid.
std::string U16(std::uint16_t v)
{
    return {char(v & 0xFF), char(v >> 8)};
}
// Low half first, so 0x11223344 becomes the bytes 44 33 22 11 whatever the byte order of the
// machine.
std::string U32(std::uint32_t v)
{
    return U16(std::uint16_t(v)) + U16(std::uint16_t(v >> 16));
}
std::string U64(std::uint64_t v)
{
    return U32(std::uint32_t(v)) + U32(std::uint32_t(v >> 32));
}
// Copies the bits of the double rather than converting its value: 1.0 becomes six zero bytes, then
// F0 3F.
std::string F64(double d)
{
    std::uint64_t raw;
    std::memcpy(&raw, &d, 8);
    return U64(raw);
}

// Twelve fixed bytes, two sizes, the depth and a last zero byte make 18. The byte at index 2 is
// the TGA image type: 0A for run-length, 02 for raw.
std::string TgaHeader(bool runLength, std::uint16_t w, std::uint16_t h, std::uint8_t depth)
{
    return HexBytes(runLength ? "00 00 0A 00 00 00 00 00 00 00 00 00"
                              : "00 00 02 00 00 00 00 00 00 00 00 00") +
           U16(w) + U16(h) + char(depth) + char(0);
}

// Fields follow each other without padding: 2 + 4 x 4 + 4 x 8 = 50 bytes. The casts keep the bits
// of negative numbers, so -2 is stored as FE FF FF FF.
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
    // The block starts where the picture ends, so the picture's size is the offset in the trailer.
    // The trailer is 10 bytes: "FS" and a 64-bit number.
    return picture + tag + U32(std::uint32_t(count)) + U32(space) + records + "FS" + U64(picture.size());
}

} // namespace

TEST(FontFile, ReadsRawPictureSwappingBlueAndRed)
{
    // 2 x 2 at 24 bits, bottom row first in the file.
    const std::string file = TgaHeader(false, 2, 2, 24) + HexBytes("01 02 03 04 05 06 07 08 09 0A 0B 0C");
    FontPicture picture;
    std::string error;
    ASSERT_TRUE(readFontPicture(file, picture, error)) << error;
    EXPECT_EQ(picture.width, 2u);
    EXPECT_EQ(picture.height, 2u);
    EXPECT_EQ(picture.bytesPerPixel, 3u);
    // Only the bytes within a pixel change places, 01 02 03 becoming 3 2 1. The rows keep their
    // file order, bottom first.
    const std::vector<std::uint8_t> expected{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10};
    EXPECT_EQ(picture.pixels, expected);
}

TEST(FontFile, ReadsRunLengthPictureWithRunsAndRawPackets)
{
    // 4 x 1 at 32 bits: a run of 3 (header 0x82), then one raw pixel (header 0x00).
    const std::string file = TgaHeader(true, 4, 1, 32) + HexBytes("82 10 20 30 40 00 01 02 03 04");
    FontPicture picture;
    std::string error;
    ASSERT_TRUE(readFontPicture(file, picture, error)) << error;
    EXPECT_EQ(picture.bytesPerPixel, 4u);
    // The high bit of a packet header marks a run, and the low seven bits hold the count less one:
    // 0x82 is 2 + 1 = 3 pixels. The fourth byte, alpha, stays in place during the swap.
    const std::vector<std::uint8_t> expected{0x30, 0x20, 0x10, 0x40, 0x30, 0x20, 0x10, 0x40,
                                             0x30, 0x20, 0x10, 0x40, 0x03, 0x02, 0x01, 0x04};
    EXPECT_EQ(picture.pixels, expected);
}

// Packets are measured against the room that is left, not just the whole picture. In the third
// case a run of 2 fits, but the run of 3 after it would make 5 pixels out of 4.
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
        FontPicture picture;
        std::string error;
        EXPECT_FALSE(readFontPicture(TgaHeader(true, 2, 2, 24) + c.packets, picture, error)) << c.name;
        EXPECT_EQ(error, "a run-length packet runs past the end of the picture") << c.name;
        // A failed read hands back no pixels, not even those from packets that did fit.
        EXPECT_TRUE(picture.pixels.empty()) << c.name;
    }
}

TEST(FontFile, DamagedPicturesFailWithTheirReason)
{
    // Each case must fail for its own reason, so the rest of its data is kept valid: the 16-bit
    // picture has its full two bytes of pixels. A side of 16384 is still allowed, so those
    // pictures pass the size limit and fail because the file holds far less than the 1 GiB they
    // claim.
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
        FontPicture picture;
        std::string error;
        EXPECT_FALSE(readFontPicture(c.bytes, picture, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(FontFile, ReadsGlyphBlockInFileOrder)
{
    // A picture of 18 + 3 = 21 bytes with 7 bytes of padding after it puts the block at byte 28.
    const std::string picture = TgaHeader(false, 1, 1, 24) + HexBytes("00 00 00");
    const std::string records = GlyphRecord(u'A', 1, 5, 4, 9, 0.0, 0.25, 0.5, 0.75) +
                                GlyphRecord(0xFFFF, -2, 3, 1, 2, 0.5, 0.0, 1.0, 0.5);
    // Bytes between the picture and the block are allowed.
    const std::string file = picture + "padding" + "FStd" + U32(2) + U32(7) + records + "FS" +
                             U64(0xABCD000000000000ull + picture.size() + 7);
    GlyphTable block;
    std::string error;
    // This succeeds only if the top 16 bits of the trailer's offset are ignored. Read in full,
    // 0xABCD000000000000 + 28 would point far past the end.
    ASSERT_TRUE(readGlyphTable(file, block, error)) << error;
    EXPECT_EQ(block.spaceWidth, 7u);
    ASSERT_EQ(block.glyphs.size(), 2u);
    const FontGlyph& a = block.glyphs[0];
    EXPECT_EQ(a.character, u'A');
    EXPECT_EQ(a.xOffset, 1);
    EXPECT_EQ(a.xAdvance, 5);
    EXPECT_EQ(a.width, 4u);
    EXPECT_EQ(a.height, 9u);
    EXPECT_DOUBLE_EQ(a.u0, 0.0);
    EXPECT_DOUBLE_EQ(a.v0, 0.25);
    EXPECT_DOUBLE_EQ(a.u1, 0.5);
    EXPECT_DOUBLE_EQ(a.v1, 0.75);
    // The reader keeps a record for 0xFFFF like any other; it is Font that gives it no place in
    // its character map.
    EXPECT_EQ(block.glyphs[1].character, 0xFFFF);
    EXPECT_EQ(block.glyphs[1].xOffset, -2);
}

TEST(FontFile, DamagedGlyphBlocksFailWithTheirText)
{
    const std::string picture = TgaHeader(false, 1, 1, 24) + HexBytes("00 00 00");
    const std::string record = GlyphRecord(u'A', 0, 4, 4, 8, 0, 0, 1, 1);
    std::string goodFile = WithGlyphBlock(picture, "FStd", 1, 3, record);
    std::string noTrailer = goodFile;
    // The trailer is the last 10 bytes, so this hits its "F".
    noTrailer[noTrailer.size() - 10] = 'X';
    // A tag that does not begin with "FS" is not a font, while "FS" with anything but "td" after
    // it is another version. The offset 8 bytes into the 10-byte trailer leaves 2 bytes for a
    // 4-byte tag. The largest count times 50 bytes does not fit in 32 bits, so a size worked out
    // in 32 bits would wrap.
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"shorter than the trailer", "FS1234", kFontNotValidText},
        {"trailer not FS", noTrailer, kFontNotValidText},
        {"offset past the end", picture + "FS" + U64(100000), kFontNotValidText},
        {"tag cut off by the end", picture + "FS" + U64(picture.size() + 8), kFontNotValidText},
        {"damaged tag", WithGlyphBlock(picture, "XXtd", 1, 3, record), kFontNotValidText},
        {"other version", WithGlyphBlock(picture, "FSv2", 1, 3, record), kFontVersionMismatchText},
        {"FS then other bytes", WithGlyphBlock(picture, "FSab", 1, 3, record), kFontVersionMismatchText},
        {"negative count", WithGlyphBlock(picture, "FStd", -1, 3, record), kFontNotValidText},
        {"more glyphs than records", WithGlyphBlock(picture, "FStd", 2, 3, record), kFontNotValidText},
        {"absurd count", WithGlyphBlock(picture, "FStd", 0x7FFFFFFF, 3, record), kFontNotValidText},
        {"header cut short", picture + "FStd" + U32(1) + "FS" + U64(picture.size()), kFontNotValidText},
    };
    for (const Case& c : cases) {
        GlyphTable block;
        std::string error;
        EXPECT_FALSE(readGlyphTable(c.bytes, block, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(block.glyphs.empty()) << c.name;
    }
    GlyphTable block;
    std::string error;
    // Shows that the undamaged file is accepted, so the failures above come from the damage and
    // not from how the file is put together.
    EXPECT_TRUE(readGlyphTable(goodFile, block, error)) << error;
}

TEST(FontFile, WriterRoundTripsThroughTheReader)
{
    // A picture with runs and single pixels, both wider than one packet.
    FontPicture picture;
    picture.width = 300;
    picture.height = 3;
    picture.bytesPerPixel = 4;
    for (std::uint32_t y = 0; y < picture.height; ++y)
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            // In row 1 neighbouring pixels differ, which calls for raw packets. Rows 0 and 2 are
            // two runs of 150 equal pixels each, more than the 128 a packet can hold, so the
            // writer has to split them.
            const std::uint8_t v = y == 1 ? std::uint8_t(x * 7) : std::uint8_t(x / 150);
            picture.pixels.insert(picture.pixels.end(), {v, std::uint8_t(v + 1), std::uint8_t(y), 255});
        }
    GlyphTable block;
    block.spaceWidth = 5;
    // The character is the fifth member here, although it comes first in a file record.
    block.glyphs.push_back({1, 6, 4, 3, u'x', 0.125, 0.0, 0.25, 1.0});
    block.glyphs.push_back({0, 2, 2, 3, 0x00E9, 0.5, 0.25, 0.75, 0.5});

    for (bool runLength : {false, true}) {
        const std::string file = writeFontFile(picture, block, runLength);
        ASSERT_FALSE(file.empty());
        FontPicture readPicture;
        GlyphTable readBlock;
        std::string error;
        ASSERT_TRUE(readFontPicture(file, readPicture, error)) << error;
        ASSERT_TRUE(readGlyphTable(file, readBlock, error)) << error;
        EXPECT_EQ(readPicture.width, picture.width);
        EXPECT_EQ(readPicture.height, picture.height);
        // The reader swaps blue and red, so equal pixels mean the writer swapped them the other
        // way.
        EXPECT_EQ(readPicture.pixels, picture.pixels) << "run-length " << runLength;
        EXPECT_EQ(readBlock.spaceWidth, 5u);
        ASSERT_EQ(readBlock.glyphs.size(), 2u);
        EXPECT_EQ(readBlock.glyphs[1].character, 0x00E9);
        EXPECT_DOUBLE_EQ(readBlock.glyphs[1].v1, 0.5);
        if (runLength) {
            EXPECT_EQ(static_cast<unsigned char>(file[2]), 0x0A);
            // The whole file, with its 122 bytes of glyph block and trailer, must be smaller than
            // the raw picture alone, 18 + 3600 bytes.
            EXPECT_LT(file.size(), 18 + picture.pixels.size()) << "the runs were not compressed";
        }
    }
}

TEST(FontFile, WriterRefusesInconsistentPictures)
{
    FontPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.bytesPerPixel = 4;
    picture.pixels.resize(12); // one pixel short
    // An empty string is the writer's only sign of refusal, so callers must test for it before
    // saving. The picture needs 2 x 2 x 4 = 16 bytes and has 12.
    EXPECT_TRUE(writeFontFile(picture, {}, true).empty());
    picture.pixels.resize(16);
    // Two bytes per pixel is a depth the reader does not accept, and 2 x 2 x 2 = 8 does not match
    // the 16 bytes present either.
    picture.bytesPerPixel = 2;
    EXPECT_TRUE(writeFontFile(picture, {}, false).empty());
}
