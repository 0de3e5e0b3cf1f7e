#pragma once
// Small fonts made for the font tests.
#include <string>

#include "render/font_file.h"
#include "support/test_support.h"

namespace lumbra {

// An 8 x 4 white picture with two glyphs side by side:
//   'A' (left half): ink in its top two rows only, offset 0, advance 5;
//   'B' (right half): ink everywhere, offset 1, advance 4.
// Both are 4 x 4; a blank advances 3.
inline std::string TwoGlyphFontFile(bool runLength)
{
    FontPicture picture;
    picture.width = 8;
    picture.height = 4;
    picture.bytesPerPixel = 4;
    // Rows bottom first: bottom rows 0 and 1 are the glyphs' lower halves.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool ink = x >= 4 || y >= 2;
            picture.pixels.insert(picture.pixels.end(), {255, 255, 255, std::uint8_t(ink ? 255 : 0)});
        }
    GlyphTable block;
    block.spaceWidth = 3;
    block.glyphs.push_back({0, 5, 4, 4, u'A', 0.0, 0.0, 0.5, 1.0});
    block.glyphs.push_back({1, 4, 4, 4, u'B', 0.5, 0.0, 1.0, 1.0});
    return writeFontFile(picture, block, runLength);
}

// The font saved in folder under name; returns its path.
inline std::string SaveTestFont(const TempDir& folder, const std::string& name, const std::string& bytes)
{
    const std::string path = folder / name;
    WriteTestFile(path, bytes);
    return path;
}

} // namespace lumbra
