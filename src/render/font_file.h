#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumbra::inline render {

// The ".fnt" file: a TGA picture of every glyph (raw or run-length true
// colour, 24 or 32 bits), then anywhere after it the glyph block ("FStd",
// count, space advance, 50-byte records), and as the last 10 bytes "FS"
// with the 8-byte offset of the glyph block. All integers little-endian.
//
// This unit only reads and writes bytes; it needs no OpenGL and no error
// log, so the font builder tool can compile it on its own.

// The error texts of the glyph block.
inline constexpr const char* kFontNotValidText = "TOGL_Font.LoadData: This is not a valid font file.";
inline constexpr const char* kFontVersionMismatchText = "TOGL_Font.LoadData: Warning! Version Mismatch!";

// Sizes above this are taken as damage rather than as a font picture.
inline constexpr std::uint32_t kMaxFontPictureSide = 16384;

// A decoded font picture: rows from the bottom row up, each pixel red,
// green, blue (, alpha).
struct FontPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bytesPerPixel = 0; // 3 or 4
    std::vector<std::uint8_t> pixels;
};

// One glyph record as the file stores it.
struct FontGlyph {
    std::int32_t xOffset = 0;
    std::int32_t xAdvance = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t character = 0xFFFF;           // the UTF-16 code unit drawn; FFFF = none
    double u0 = 0, v0 = 0, u1 = 0, v1 = 0; // V measured from the top of the picture
};

struct GlyphTable {
    std::uint32_t spaceWidth = 0;
    std::vector<FontGlyph> glyphs;
};

// Decodes the TGA picture at the start of bytes. False with a reason in
// error for a wrong signature, zero or absurd sizes, a depth other than 24
// or 32, a short file, or run-length packets that would store more pixels
// than the picture has. Never reads or writes outside either buffer.
bool readFontPicture(std::string_view bytes, FontPicture& picture, std::string& error);

// Reads the glyph block through the trailer. False with FontNotValidText or
// FontVersionMismatchText in error.
bool readGlyphTable(std::string_view bytes, GlyphTable& block, std::string& error);

// The whole file for a picture (rows bottom up, red-green-blue order as
// above) and a glyph block; runLength picks the compressed picture. Empty
// when the picture is not a 24- or 32-bit picture whose pixels fill it.
std::string writeFontFile(const FontPicture& picture, const GlyphTable& block, bool runLength);

} // namespace lumbra::inline render
