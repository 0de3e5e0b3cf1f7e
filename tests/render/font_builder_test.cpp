// The font builder tool, and the font "Minecraft.fnt" it makes for the data folder.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QImage>

#include <cstdlib>
#include <sys/wait.h>

#include "font_test_fonts.h"
#include "render/font.h"
#include "render_test_support.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

// Runs the font builder as a separate program on small inputs written to a temporary folder, then
// decodes the font it leaves and compares it with glyph shapes drawn as text. Data goes from
// RunBuilder to ReadFont, which splits the file into picture and glyph table; Find picks a glyph,
// and Rows cuts its pixels out of the picture. The last two tests do not run the builder: they
// open the Minecraft.fnt that must already be in the build folder, once for its table alone and
// once to draw with it in a GL window.
std::string BuilderPath()
{
    return BuildDir() + "/tools/fontbuilder";
}

// Runs the builder with arguments; its exit code, with what it wrote to
// standard error in errors.
int RunBuilder(const TempDir& folder, const std::string& arguments, std::string* errors = nullptr)
{
    const std::string log = folder / "builder.log";
    // The program and log paths are quoted here, but the arguments go to the shell as they are, so
    // callers quote their own paths. Because 2>&1 comes after the redirection, the log holds
    // standard output as well as standard error.
    const int status =
        std::system(("'" + BuilderPath() + "' " + arguments + " > '" + log + "' 2>&1").c_str());
    if (errors)
        *errors = ReadTestFile(log);
    // std::system returns a wait status, so the exit code has to be unpacked. A builder ended by a
    // signal gives -1, which matches none of the codes 0, 1 and 2 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Both halves of one font file. They are kept together because a glyph's rectangle is stored as
// fractions of the picture's size and means nothing without it.
struct LoadedFont {
    FontPicture Picture;
    GlyphTable Block;
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the font still comes back, so callers check the glyph count or the Find result before they
// use a glyph.
LoadedFont ReadFont(const std::string& path)
{
    LoadedFont font;
    const std::string bytes = ReadTestFile(path);
    std::string error;
    EXPECT_TRUE(readFontPicture(bytes, font.Picture, error)) << error;
    EXPECT_TRUE(readGlyphTable(bytes, font.Block, error)) << error;
    return font;
}

// Returns the first match, or null when the character has no glyph. The pointer leads into the
// font's own vector, so it is good only while that font lives unchanged.
const FontGlyph* Find(const LoadedFont& font, char16_t ch)
{
    for (const FontGlyph& glyph : font.Block.glyphs)
        if (glyph.character == ch)
            return &glyph;
    return nullptr;
}

// The glyph's rows as '#' and '.', top row first, read from the picture
// through the glyph's rectangle.
std::vector<std::string> Rows(const LoadedFont& font, const FontGlyph& glyph)
{
    const FontPicture& p = font.Picture;
    // The cast cuts off the fraction, so 0.5 is added to round to the nearest pixel. A product of
    // 2.9999999 that stands for column 3 would otherwise become 2.
    const auto left = static_cast<std::uint32_t>(glyph.u0 * p.width + 0.5);
    const auto top = static_cast<std::uint32_t>(glyph.v0 * p.height + 0.5);
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < glyph.height; ++y) {
        std::string row;
        // In a picture 8 rows high, the glyph row at top + y = 0 is stored row 7, and the one at 7
        // is stored row 0.
        const std::uint32_t fileRow = p.height - 1 - (top + y); // rows are stored bottom first
        // Ink is judged by the fourth byte of a pixel, its alpha, so the picture must have 4 bytes
        // per pixel. The index is widened to size_t before it is multiplied.
        for (std::uint32_t x = 0; x < glyph.width; ++x)
            row += p.pixels[(std::size_t{fileRow} * p.width + left + x) * 4 + 3] > 127 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(FontBuilder, BuildsFromBdf)
{
    TempDir folder;
    // Line: ascent 4 + descent 1. 'L' sits on the baseline one pixel in;
    // 'j' reaches into the descent. Glyphs past one UTF-16 unit or without
    // a code are left out.
    WriteTestFile(folder / "tiny.bdf",
                  "STARTFONT 2.1\n"
                  "FONTBOUNDINGBOX 3 5 0 -1\n"
                  "STARTPROPERTIES 2\nFONT_ASCENT 4\nFONT_DESCENT 1\nENDPROPERTIES\n"
                  "CHARS 5\n"
                  "STARTCHAR space\nENCODING 32\nDWIDTH 2 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"
                  "STARTCHAR L\nENCODING 76\nDWIDTH 4 0\nBBX 2 3 1 0\nBITMAP\n"
                  "80\n80\nC0\nENDCHAR\n"
                  "STARTCHAR j\nENCODING 106\nDWIDTH 3 0\nBBX 2 4 0 -1\nBITMAP\n"
                  "40\n40\n40\n80\nENDCHAR\n"
                  "STARTCHAR wide\nENCODING 128512\nDWIDTH 3 0\nBBX 1 1 0 0\nBITMAP\n"
                  "80\nENDCHAR\n"
                  "STARTCHAR none\nENCODING -1\nDWIDTH 3 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
                  "ENDFONT\n");
    // The raw and the default encoding must decode to the same glyphs, so both go through the same
    // checks. The second run overwrites the first run's file.
    for (const char* format : {"--raw", ""}) {
        ASSERT_EQ(RunBuilder(folder, std::string(format) + " --bdf '" + (folder / "tiny.bdf") + "' -o '" +
                                         (folder / "tiny.fnt") + "'"),
                  0);
        const LoadedFont font = ReadFont(folder / "tiny.fnt");
        // The space becomes the table's space width, from its DWIDTH of 2, and takes no glyph
        // record. With the two unusable characters dropped as well, five BDF characters leave two
        // glyphs.
        EXPECT_EQ(font.Block.spaceWidth, 2u);
        ASSERT_EQ(font.Block.glyphs.size(), 2u);
        const FontGlyph* l = Find(font, u'L');
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->xOffset, 1);
        EXPECT_EQ(l->xAdvance, 3); // offset + advance = the BDF's DWIDTH
        EXPECT_EQ(l->width, 2u);
        // Each glyph is as high as the whole line, 4 + 1 = 5, and not as high as its own box,
        // which is 3 for 'L'.
        EXPECT_EQ(l->height, 5u);
        // The rows 80, 80, C0 have the top bits 10, 10, 11. The box is 3 high on the baseline, so
        // 4 - 3 = 1 blank row goes above it and the descent row stays blank below.
        EXPECT_EQ(Rows(font, *l), (std::vector<std::string>{"..", "#.", "#.", "##", ".."}));
        const FontGlyph* j = Find(font, u'j');
        ASSERT_NE(j, nullptr);
        // The box is 4 high and starts at -1, so its top is at 3, which leaves 4 - 3 = 1 blank row
        // above. Its last row, 80, fills the descent.
        EXPECT_EQ(Rows(font, *j), (std::vector<std::string>{"..", ".#", ".#", ".#", "#."}));
    }
}

TEST(FontBuilder, BuildsFromCellSheet)
{
    TempDir folder;
    // Three 4 x 3 cells from 'A': a 2-wide glyph, an empty cell, and an
    // empty cell given a width (a blank glyph that still advances).
    QImage sheet(12, 3, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so without this fill stray alpha could count as ink in
    // the cells.
    sheet.fill(Qt::transparent);
    sheet.setPixel(0, 0, qRgba(255, 255, 255, 255));
    sheet.setPixel(1, 2, qRgba(255, 255, 255, 255));
    ASSERT_TRUE(sheet.save(QString::fromStdString(folder / "cells.png")));
    // A "-" leaves the width to be measured from the ink, while a number sets it. Here 'A' and 'B'
    // are measured and 'C' is given 3.
    WriteTestFile(folder / "metrics.txt",
                  "# test sheet\ncell 4 3\nfirst U+0041\nspace 5\ngap 2\nwidths - - 3\n");
    ASSERT_EQ(RunBuilder(folder, "--sheet '" + (folder / "cells.png") + "' --metrics '" +
                                     (folder / "metrics.txt") + "' -o '" + (folder / "cells.fnt") + "'"),
              0);
    const LoadedFont font = ReadFont(folder / "cells.fnt");
    EXPECT_EQ(font.Block.spaceWidth, 5u);
    ASSERT_EQ(font.Block.glyphs.size(), 2u);
    const FontGlyph* a = Find(font, u'A');
    ASSERT_NE(a, nullptr);
    // The ink lies in columns 0 and 1 of the 4-wide cell, so the measured width is 2. The advance
    // below adds the gap: 2 + 2 = 4.
    EXPECT_EQ(a->width, 2u);
    EXPECT_EQ(a->xAdvance, 4);
    EXPECT_EQ(Rows(font, *a), (std::vector<std::string>{"#.", "..", ".#"}));
    // A measured cell without ink yields no glyph at all, unlike 'C', whose given width keeps it
    // in the table.
    EXPECT_EQ(Find(font, u'B'), nullptr);
    const FontGlyph* c = Find(font, u'C');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width, 3u);
    EXPECT_EQ(Rows(font, *c), (std::vector<std::string>{"...", "...", "..."}));
}

TEST(FontBuilder, RefusesBadInputWithoutWritingAFont)
{
    TempDir folder;
    struct Case {
        const char* name;
        std::string bdf;
        const char* message;
    } cases[] = {
        {"not BDF", "hello\n", "line 1: not a BDF font"},
        {"rows missing",
         "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\nSTARTCHAR a\nENCODING 97\nDWIDTH 2 0\n"
         "BBX 1 2 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n",
         "line 10: the bitmap has 1 rows, BBX says 2"},
        {"not hex",
         "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\nSTARTCHAR a\nENCODING 97\nDWIDTH 2 0\n"
         "BBX 1 1 0 0\nBITMAP\nZZ\nENDCHAR\nENDFONT\n",
         "line 9: a bitmap row is not hexadecimal"},
        {"absurd box",
         "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\nSTARTCHAR a\nENCODING 97\nDWIDTH 2 0\n"
         "BBX 100000 1 0 0\n",
         "line 7: BBX sizes out of range"},
        {"cut short", "STARTFONT 2.1\nFONT_ASCENT 2\nFONT_DESCENT 0\nSTARTCHAR a\nENCODING 97\n",
         "the file ends inside a glyph"},
        {"no line height",
         "STARTFONT 2.1\nSTARTCHAR a\nENCODING 97\nDWIDTH 2 0\nBBX 1 1 0 0\nBITMAP\n80\n"
         "ENDCHAR\nENDFONT\n",
         "neither FONT_ASCENT and FONT_DESCENT nor FONTBOUNDINGBOX"},
    };
    for (const Case& c : cases) {
        WriteTestFile(folder / "bad.bdf", c.bdf);
        std::string errors;
        EXPECT_EQ(RunBuilder(folder, "--bdf '" + (folder / "bad.bdf") + "' -o '" + (folder / "bad.fnt") + "'",
                             &errors),
                  1)
            << c.name;
        // The message is looked for inside the log, so other text around it does not matter.
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
        // Every case names the same output file, so a font written by one case would also fail the
        // cases after it.
        EXPECT_FALSE(TestFileExists(folder / "bad.fnt")) << c.name;
    }
    std::string errors;
    // No output is named, so this is a usage error with exit code 2, apart from the 1 given for
    // unreadable input.
    EXPECT_EQ(RunBuilder(folder, "--bdf only-an-input", &errors), 2);
    EXPECT_NE(errors.find("usage:"), std::string::npos);
}

TEST(BuiltFont, CoversAsciiAndLatin1)
{
    const std::string path = BuildDir() + "/Lumbra_Data/Fonts/Minecraft.fnt";
    ASSERT_TRUE(TestFileExists(path)) << "the build makes " << path;
    Font font(0);
    ASSERT_TRUE(font.loadData(path)) << font.errorText;
    EXPECT_GT(font.spaceWidth, 0u);
    std::vector<char16_t> missing;
    // Starts after the space, which is served by spaceWidth. The gap between the two loops, 0x7F
    // to 0x9F, holds control characters.
    for (char16_t ch = 0x21; ch <= 0x7E; ++ch)
        if (!font.glyph(ch))
            missing.push_back(ch);
    for (char16_t ch = 0xA0; ch <= 0xFF; ++ch)
        if (!font.glyph(ch))
            missing.push_back(ch);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(missing.empty()) << "first missing: U+" << std::hex << int(missing.front());
    // One row height for every glyph keeps a shared baseline.
    for (const FontGlyph& glyph : font.glyphs)
        EXPECT_EQ(glyph.height, font.glyphs[0].height);
    // In a font with equal advances both pairs would measure the same and the check would fail.
    EXPECT_GT(font.textWidth(u"Mw", 1.0f), font.textWidth(u"il", 1.0f)) << "advances are not variable";
}

TEST(BuiltFont, DrawsItsGlyphs)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    CapturedErrorLog log;
    GLTestWindow window(64, 32);
    ASSERT_TRUE(window.Ok());
    glViewport(0, 0, 64, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel and y grows upwards, so the coordinates given to drawText can be
    // compared directly with the pixels read back.
    glOrtho(0, 64, 0, 32, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 1);

    Font font(0);
    ASSERT_TRUE(font.loadFromFile(BuildDir() + "/Lumbra_Data/Fonts/Minecraft.fnt", false)) << font.errorText;
    for (char16_t ch : std::u16string(u"Az0\u00e9")) {
        // Clears the previous character, as ink left over from it would be counted for this one.
        glClear(GL_COLOR_BUFFER_BIT);
        const FontGlyph* glyph = font.glyph(ch);
        ASSERT_NE(glyph, nullptr);
        // The text's y is the top edge of the row, so a glyph 8 high at scale 2 fills rows 12 to
        // 27. The box below makes no allowance for xOffset, so a glyph with an offset could put
        // ink outside it.
        font.drawText(std::u16string(1, ch), false, 8, 28, 0, 2.0f);
        // Ink inside the glyph's box, none outside it.
        const int w = int(glyph->width) * 2, h = int(glyph->height) * 2;
        const std::vector<std::uint8_t> pixels = window.ReadPixels(0, 0, 64, 32);
        int inside = 0, outside = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                // Text is white on black, so the first byte of each 4-byte pixel is enough to tell
                // ink from background.
                const bool lit = pixels[std::size_t(y * 64 + x) * 4] > 127;
                const bool inBox = x >= 8 && x < 8 + w && y >= 28 - h && y < 28;
                (inBox ? inside : outside) += lit;
            }
        // At scale 2 one font pixel covers 4 screen pixels, so more than 8 lit pixels means more
        // than two font pixels of ink.
        EXPECT_GT(inside, 8) << "U+" << std::hex << int(ch);
        EXPECT_EQ(outside, 0) << "U+" << std::hex << int(ch);
    }
    EXPECT_FALSE(log.hasErrors());
}
