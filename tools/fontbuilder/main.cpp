// fontbuilder: makes a ".fnt" bitmap font from a BDF font or from a picture
// of glyph cells with a metrics file. See README.md.
#include "glyph_source.h"
#include "platform/text_and_files.h"
#include "render/font_file.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

using namespace lumbra;

namespace
{

constexpr std::uint32_t AtlasColumns = 16;

// The smallest power of two not below the value: 100 gives 128, 128 stays 128, and 0 gives 1.
std::uint32_t NextPowerOfTwo(std::uint32_t value)
{
    std::uint32_t result = 1;
    while (result < value)
        result <<= 1;
    return result;
}

// Lays the glyphs out in a grid with a clear pixel around each, so that
// filtering never picks up a neighbour, and makes the white picture whose
// alpha is the coverage (the text then takes the current colour).
bool BuildAtlas(const SourceFont& font, FontPicture& picture, GlyphTable& block, std::string& error)
{
    std::uint32_t widest = 1;
    for (const SourceGlyph& glyph : font.Glyphs)
        widest = std::max(widest, glyph.Width);
    // Every slot is as large as the widest glyph plus the clear pixel on both sides. With widest 8
    // and a line of 16, a slot is 10 x 18.
    const std::uint32_t slotW = widest + 2;
    const std::uint32_t slotH = font.LineHeight + 2;
    const std::uint32_t count = static_cast<std::uint32_t>(font.Glyphs.size());
    // Rounds up, so 95 glyphs take 110 / 16 = 6 rows. With slots of 10 x 18 that is 160 x 108,
    // which grows to a picture of 256 x 128.
    const std::uint32_t rows = (count + AtlasColumns - 1) / AtlasColumns;
    const std::uint32_t width = NextPowerOfTwo(AtlasColumns * slotW);
    const std::uint32_t height = NextPowerOfTwo(rows * slotH);
    if (width > kMaxFontPictureSide || height > kMaxFontPictureSide) {
        error = "the glyphs do not fit in a picture of " + std::to_string(kMaxFontPictureSide) + " pixels";
        return false;
    }

    // Built top row first, turned over below.
    std::vector<std::uint8_t> topDown(std::size_t{width} * height * 4, 0);
    // Empty pixels are white too, with alpha 0, so filtering at a glyph's edge fades the alpha
    // without darkening the colour.
    for (std::size_t i = 0; i < topDown.size(); i += 4)
        topDown[i] = topDown[i + 1] = topDown[i + 2] = 255;

    block.spaceWidth = font.SpaceAdvance;
    block.glyphs.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        const SourceGlyph& source = font.Glyphs[i];
        // The + 1 steps over the slot's clear border: glyph 17 in slots of 10 x 18 is in column 1,
        // row 1, and starts at left 11, top 19.
        const std::uint32_t left = (i % AtlasColumns) * slotW + 1;
        const std::uint32_t top = (i / AtlasColumns) * slotH + 1;
        for (std::uint32_t y = 0; y < font.LineHeight; ++y)
            for (std::uint32_t x = 0; x < source.Width; ++x)
                topDown[((std::size_t{top} + y) * width + left + x) * 4 + 3] =
                    source.Coverage[std::size_t{y} * source.Width + x];
        FontGlyph glyph;
        // Fits in 16 bits because both readers leave out codes above 0xFFFE.
        glyph.character = static_cast<std::uint16_t>(source.Code);
        glyph.xOffset = source.XOffset;
        // Counted from the bitmap's left edge, not from the pen: advance 8 with offset 1 gives 7,
        // so the offset and this value add up to the source's advance.
        glyph.xAdvance = source.Advance - source.XOffset;
        glyph.width = source.Width;
        glyph.height = font.LineHeight;
        // Fractions of the padded picture, spanning the glyph without its border: left 11 and
        // width 8 in 256 give 11/256 to 19/256.
        glyph.u0 = double(left) / width;
        glyph.u1 = double(left + source.Width) / width;
        glyph.v0 = double(top) / height;
        glyph.v1 = double(top + font.LineHeight) / height;
        block.glyphs.push_back(glyph);
    }

    picture.width = width;
    picture.height = height;
    picture.bytesPerPixel = 4;
    picture.pixels.resize(topDown.size());
    const std::size_t rowBytes = std::size_t{width} * 4;
    // Output row 0 is the last row of topDown: with height 128 it comes from row 127.
    for (std::uint32_t y = 0; y < height; ++y)
        std::copy_n(topDown.data() + std::size_t{height - 1 - y} * rowBytes, rowBytes,
                    picture.pixels.data() + std::size_t{y} * rowBytes);
    return true;
}

int Usage()
{
    std::cerr << "usage: fontbuilder --bdf FONT.bdf [options] -o OUT.fnt\n"
                 "       fontbuilder --sheet PICTURE --metrics METRICS.txt [options] -o OUT.fnt\n"
                 "options: --space N   space advance in pixels (overrides the source)\n"
                 "         --raw       store the picture uncompressed (default: run-length)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string bdfPath, sheetPath, metricsPath, outPath;
    long space = -1;
    bool runLength = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // False if the option came last.
        auto value = [&](std::string& target) {
            if (i + 1 >= argc)
                return false;
            target = argv[++i];
            return true;
        };
        if (arg == "--bdf") {
            if (!value(bdfPath))
                return Usage();
        } else if (arg == "--sheet") {
            if (!value(sheetPath))
                return Usage();
        } else if (arg == "--metrics") {
            if (!value(metricsPath))
                return Usage();
        } else if (arg == "-o") {
            if (!value(outPath))
                return Usage();
        } else if (arg == "--space") {
            std::string text;
            if (!value(text))
                return Usage();
            try {
                space = std::stol(text);
            } catch (...) {
                return Usage();
            }
            // Negative values are refused, so -1 keeps meaning that the option was not given.
            if (space < 0 || space > 1024)
                return Usage();
        } else if (arg == "--raw") {
            runLength = false;
        } else {
            return Usage();
        }
    }
    // The two sides are equal when both sources are complete or neither is, so exactly one has to
    // be. With --bdf, a lone --sheet or --metrics passes and is not used.
    if (outPath.empty() || bdfPath.empty() == (sheetPath.empty() || metricsPath.empty()))
        return Usage();

    SourceFont font;
    std::string error;
    if (!bdfPath.empty()) {
        std::string text;
        if (readWholeFile(bdfPath, text) != WholeFileStatus::Read) {
            std::cerr << "fontbuilder: cannot read " << bdfPath << "\n";
            return 1;
        }
        if (!ReadBdfFont(text, font, error)) {
            std::cerr << "fontbuilder: " << bdfPath << ": " << error << "\n";
            return 1;
        }
        // Whole division, but at least 1: a line of 16 gives a space of 5.
        if (!font.HasSpaceAdvance)
            font.SpaceAdvance = std::max<std::uint32_t>(1, font.LineHeight / 3);
    } else {
        std::string metrics;
        if (readWholeFile(metricsPath, metrics) != WholeFileStatus::Read) {
            std::cerr << "fontbuilder: cannot read " << metricsPath << "\n";
            return 1;
        }
        if (!ReadCellSheetFont(sheetPath, metrics, font, error)) {
            std::cerr << "fontbuilder: " << error << "\n";
            return 1;
        }
    }
    // Comes after both readers and the default above, so that --space wins over them.
    if (space >= 0)
        font.SpaceAdvance = static_cast<std::uint32_t>(space);

    FontPicture picture;
    GlyphTable block;
    if (!BuildAtlas(font, picture, block, error)) {
        std::cerr << "fontbuilder: " << error << "\n";
        return 1;
    }
    const std::string bytes = writeFontFile(picture, block, runLength);
    // Written beside the target and renamed, so a build never leaves half a font.
    const std::string temporary = outPath + ".part";
    {
        // The surrounding block closes the file before the rename, which some systems refuse for
        // an open file. Binary mode keeps bytes that look like line ends unchanged.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.good()) {
            std::cerr << "fontbuilder: cannot write " << temporary << "\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), outPath.c_str()) != 0) {
        std::cerr << "fontbuilder: cannot write " << outPath << "\n";
        std::remove(temporary.c_str());
        return 1;
    }
    // The count leaves out the space, which the readers keep only as an advance.
    std::cout << "fontbuilder: " << block.glyphs.size() << " glyphs, " << picture.width << " x "
              << picture.height << " picture -> " << outPath << "\n";
    return 0;
}
