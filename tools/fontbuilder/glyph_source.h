#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A glyph as a source gives it, before it goes into the font picture: a
// bitmap as tall as the font's line (top row first), one coverage byte per
// pixel (0 = empty, 255 = ink), and its metrics in pixels.
struct SourceGlyph {
    std::uint32_t Code = 0;
    std::int32_t XOffset = 0; // pen position to the bitmap's left edge
    std::int32_t Advance = 0; // pen position to the next pen position
    std::uint32_t Width = 0;
    std::vector<std::uint8_t> Coverage; // Width * line height bytes
};

struct SourceFont {
    std::uint32_t LineHeight = 0;
    std::uint32_t SpaceAdvance = 0;
    bool HasSpaceAdvance = false;
    std::vector<SourceGlyph> Glyphs;
};

// Reads a BDF font. False with a message naming the line for anything it
// cannot use.
bool ReadBdfFont(const std::string& text, SourceFont& font, std::string& error);

// Reads a picture of glyph cells (read with Qt, so PNG, BMP and the rest)
// with its metrics file; see README.md for the metrics keys.
bool ReadCellSheetFont(const std::string& picturePath, const std::string& metricsText, SourceFont& font,
                       std::string& error);
