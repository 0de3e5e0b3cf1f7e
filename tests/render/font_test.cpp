// Font: the glyph table, measuring, drawing, and text decoding.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "font_test_fonts.h"
#include "render/font.h"
#include "render_test_support.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

// A font whose glyph table is loaded (no picture: needs no GL context).
void LoadTable(Font& font, const TempDir& folder)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after
    // the call would still run.
    ASSERT_TRUE(font.loadData(SaveTestFont(folder, "two.fnt", TwoGlyphFontFile(false)))) << font.errorText;
}

} // namespace

TEST(Font, CreateHasNoGlyphs)
{
    Font font(3);
    EXPECT_EQ(font.index, 3);
    EXPECT_TRUE(font.bindOnDraw);
    EXPECT_TRUE(font.errorText.empty());
    EXPECT_TRUE(font.fileName.empty());
    EXPECT_EQ(font.glyphCount, 0u);
    // Asking for a glyph before anything is loaded gives null, and measuring gives 0, so an
    // unloaded font can be queried.
    EXPECT_EQ(font.glyph(u'A'), nullptr);
    EXPECT_EQ(font.textWidth(u"AB", 1.0f), 0.0f);
}

TEST(Font, LoadDataMapsCharactersAndLaterGlyphsWin)
{
    TempDir folder;
    // The picture is there because writeFontFile refuses an inconsistent one. One pixel of 3 bytes
    // is the least that fits, and loadData does not look at its colours.
    FontPicture picture{1, 1, 3, {0, 0, 0}};
    GlyphTable block;
    block.spaceWidth = 2;
    block.glyphs.push_back({0, 3, 3, 8, u'x', 0, 0, 0, 0});
    block.glyphs.push_back({0, 9, 9, 8, 0xFFFF, 0, 0, 0, 0}); // maps nothing
    block.glyphs.push_back({0, 6, 6, 8, u'x', 0, 0, 0, 0});
    Font font(0);
    // Puts in an old error to show that a successful load removes it.
    font.errorText = "old";
    ASSERT_TRUE(font.loadData(SaveTestFont(folder, "f.fnt", writeFontFile(picture, block, false))));
    EXPECT_TRUE(font.errorText.empty());
    // Counts the records in the file, including the duplicate 'x' and the one that maps nothing.
    EXPECT_EQ(font.glyphCount, 3u);
    EXPECT_EQ(font.spaceWidth, 2u);
    // The map holds positions in the glyph list. The 'x' at 2 replaces the one at 0.
    EXPECT_EQ(font.charMap[u'x'], 2);
    EXPECT_EQ(font.charMap[0xFFFF], -1);
    // The map has 65536 entries, one for each 16-bit value. Only 'x' is mapped, so 65535 remain at
    // -1.
    EXPECT_EQ(std::count(font.charMap.begin(), font.charMap.end(), -1), 65535);
}

TEST(Font, LoadDataFailuresLeaveTheirText)
{
    TempDir folder;
    const std::string good = TwoGlyphFontFile(false);
    std::string badTrailer = good;
    // The trailer is "FS" and 8 offset bytes, so the ninth byte from the end is the "S".
    badTrailer[badTrailer.size() - 9] = 'X'; // "FX" instead of "FS"
    std::string otherVersion = good;
    // The glyph block starts right after the 18-byte header and 8 x 4 x 4 pixel bytes.
    otherVersion.replace(18 + 128, 4, "FS02");
    std::string damagedTag = good;
    // Damages the first two bytes of the tag, so the file no longer counts as a font. The case
    // before it keeps "FS" and is reported as another version.
    damagedTag.replace(18 + 128, 4, "F?td");
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"trailer", badTrailer, "TOGL_Font.LoadData: This is not a valid font file."},
        {"version", otherVersion, "TOGL_Font.LoadData: Warning! Version Mismatch!"},
        {"damaged tag", damagedTag, "TOGL_Font.LoadData: This is not a valid font file."},
        {"tiny", "FS", "TOGL_Font.LoadData: This is not a valid font file."},
    };
    for (const Case& c : cases) {
        Font font(0);
        EXPECT_FALSE(font.loadData(SaveTestFont(folder, "bad.fnt", c.bytes))) << c.name;
        EXPECT_EQ(font.errorText, c.error) << c.name;
    }
    Font font(0);
    // A file that is not there gives the same text as a damaged one, so the text alone does not
    // tell them apart.
    EXPECT_FALSE(font.loadData(folder / "missing.fnt"));
    EXPECT_EQ(font.errorText, "TOGL_Font.LoadData: This is not a valid font file.");
}

TEST(Font, TextWidthAndHeight)
{
    TempDir folder;
    Font font(0);
    LoadTable(font, folder);
    // 'A' and 'B' each move the pen by 5 and a blank by 3, so "A B" is 5 + 3 + 5 = 13 and three
    // blanks at scale 2 are 3 x 3 x 2 = 18. The height is that of the glyphs, 4, times the scale,
    // and is 0 when no character has a glyph.
    struct Case {
        std::u16string text;
        float scale;
        float width;
        float height;
    } cases[] = {
        {u"", 1.0f, 0.0f, 0.0f},           {u"A", 1.0f, 5.0f, 4.0f},
        {u"AB", 1.0f, 10.0f, 4.0f},                                     // B: offset 1 + advance 4
        {u"AB", 2.5f, 25.0f, 10.0f},       {u"A B", 1.0f, 13.0f, 4.0f}, // a blank adds the space advance
        {u"   ", 2.0f, 18.0f, 0.0f},                                    // blanks only: no height
        {u"A?\u00e9B", 1.0f, 10.0f, 4.0f}, // characters without a glyph add nothing
        {u"??", 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(font.textWidth(c.text, c.scale), c.width);
        EXPECT_FLOAT_EQ(font.textHeight(c.text, c.scale), c.height);
    }
}

TEST(Font, DrawCharAdvancesWithoutGlyphsOrForBlanks)
{
    TempDir folder;
    Font font(0);
    LoadTable(font, folder);
    // Neither case draws, so no context is needed.
    EXPECT_FLOAT_EQ(font.drawChar(u' ', 10.0f, 0, 0, 2.0f), 16.0f);
    // drawChar returns the new pen position. A blank moves it by 3 x 2, from 10 to 16, while a
    // character without a glyph leaves it at 10.
    EXPECT_FLOAT_EQ(font.drawChar(u'?', 10.0f, 0, 0, 2.0f), 10.0f);
}

TEST(Font, TextFromUtf8FallsBackToLatin1)
{
    // Text that is not strict UTF-8 is taken byte by byte, each byte becoming the character with
    // the same number. The overlong C0 AF would decode to "/" and ED A0 80 to half a surrogate
    // pair, so both count as invalid.
    struct Case {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"", u""},
        {"Plain", u"Plain"},
        {"caf\xc3\xa9 \xe2\x82\xac", u"caf\u00e9 \u20ac"},
        {"\xf0\x9f\x99\x82", u"\xd83d\xde42"},   // outside the BMP: a surrogate pair
        {"caf\xe9", u"caf\u00e9"},               // Latin-1 byte
        {"\xc3\xa9\xe9", u"\u00c3\u00a9\u00e9"}, // one bad byte makes the whole text Latin-1
        {"\xc0\xaf", u"\u00c0\u00af"},           // overlong form
        {"\xed\xa0\x80", u"\u00ed\u00a0\u0080"}, // an encoded surrogate
        {"\xe2\x82", u"\u00e2\u0082"},           // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontTextFromUtf8(c.bytes), c.text) << c.bytes;
}

// Drawing: a 64 x 64 window, flat projection with one unit per pixel.
class FontDrawing : public GLWindowFixture<>
{
protected:
    void SetUp() override
    {
        OpenWindow(64, 64);
        // Without a window there is no current context, and the GL calls below must not be made.
        if (!WindowReady())
            return;
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 64, 0, 64, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        // With culling off, the glyph quads show whichever way round their corners are given.
        glDisable(GL_CULL_FACE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Red text on black lets the tests tell ink from background with Red and Black.
        glColor4f(1, 0, 0, 1);
    }

    // The limits leave room for rounding in blending and filtering. A half-blended pixel is
    // neither Red nor Black, so the tests probe points where the result is clear.
    bool Red(int x, int y) const
    {
        const auto p = Window->RGB(x, y);
        return p[0] > 200 && p[1] < 50 && p[2] < 50;
    }
    bool Black(int x, int y) const
    {
        const auto p = Window->RGB(x, y);
        return p[0] < 50 && p[1] < 50 && p[2] < 50;
    }

    CapturedErrorLog Log;
    TempDir Folder;
};

TEST_F(FontDrawing, PutsGlyphPixelsWhereExpected)
{
    // Both encodings hold the same picture and must put the same pixels on the screen.
    for (bool runLength : {false, true}) {
        glClear(GL_COLOR_BUFFER_BIT);
        Font font(0);
        const std::string path = SaveTestFont(Folder, "two.fnt", TwoGlyphFontFile(runLength));
        ASSERT_TRUE(font.loadFromFile(path, false)) << font.errorText;
        EXPECT_EQ(font.fileName, path);
        EXPECT_NE(font.textureId, 0u);
        // Y is the top of the row: 'A' covers x 10..18, y 32..40 with ink in
        // its top half; the pen then moves to 20, and 'B' covers x 22..30.
        font.drawText(u"AB", false, 10, 40, 0, 2.0f);
        // The ink of 'A' fills y 36 to 39, the upper half of its box. The point at y 34 is in the
        // lower half and must stay black, which a flipped texture would reverse.
        EXPECT_TRUE(Red(12, 38));
        EXPECT_TRUE(Red(17, 36));
        EXPECT_TRUE(Black(12, 34)) << "the glyph is upside down";
        EXPECT_TRUE(Black(9, 38));
        EXPECT_TRUE(Black(19, 38));
        // The pen is at 20 and the offset of 'B' is 1 x 2, so its ink starts at 22 and column 21
        // stays empty.
        EXPECT_TRUE(Black(21, 38)) << "the glyph offset was ignored";
        EXPECT_TRUE(Red(22, 33));
        EXPECT_TRUE(Red(29, 39));
        EXPECT_TRUE(Black(31, 38));
        // 'B' covers y 32 to 39, so 41 is above it and 30 is below.
        EXPECT_TRUE(Black(25, 41));
        EXPECT_TRUE(Black(25, 30));
    }
    // front() is reached only when the check fails, and then there is at least one entry.
    EXPECT_FALSE(Log.hasErrors()) << Log.errors().front();
}

TEST_F(FontDrawing, CentredTextStartsHalfItsWidthLeft)
{
    Font font(0);
    ASSERT_TRUE(font.loadFromFile(SaveTestFont(Folder, "two.fnt", TwoGlyphFontFile(true)), false));
    // "AB" is 20 wide at scale 2, so it starts at 50 - 10 = 40.
    font.drawText(u"AB", true, 50, 40, 0, 2.0f);
    // Column 39 is just left of the text and 40 is its first. 'B' starts at 50 + 2 = 52 and ends
    // before 60, so 59 is the last red column.
    EXPECT_TRUE(Black(39, 38));
    EXPECT_TRUE(Red(40, 38));
    EXPECT_TRUE(Red(59, 38));
    EXPECT_TRUE(Black(61, 38));
}

TEST_F(FontDrawing, DamagedPicturesFailAndAreLogged)
{
    std::string runPastEnd = TwoGlyphFontFile(true);
    // Byte 18 is the first one after the header, so in a run-length file it is a packet header.
    // 0xFF means a run of 127 + 1 pixels.
    runPastEnd[18] = char(0xFF); // the first packet repeats a pixel 128 times; the picture has 32
    // Leaves the header and 42 of the 128 pixel bytes.
    std::string shortRaw = TwoGlyphFontFile(false).substr(0, 60);
    std::string wrongTag = TwoGlyphFontFile(false);
    wrongTag[2] = 3; // black-and-white TGA
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"run-length overflow", runPastEnd,
         "TOGL_Font.LoadTGA: a run-length packet runs past the end of the picture"},
        {"short raw", shortRaw, "TOGL_Font.LoadTGA: the picture's pixels are cut short"},
        {"wrong signature", wrongTag,
         "TOGL_Font.LoadTGA: the picture is not an uncompressed or run-length true-colour TGA"},
    };
    for (const Case& c : cases) {
        // The log is shared by all cases, so it is emptied first to make the count of one below
        // belong to this case.
        Log.clearErrors();
        Font font(0);
        const std::string path = SaveTestFont(Folder, "bad.fnt", c.bytes);
        EXPECT_FALSE(font.loadFromFile(path, false)) << c.name;
        // The file name is set only by a successful load, so an empty name marks a font that has
        // none.
        EXPECT_TRUE(font.fileName.empty()) << c.name;
        EXPECT_EQ(font.errorText, c.error) << c.name;
        ASSERT_EQ(Log.errors().size(), 1u) << c.name;
        // The log line wraps the font's own error text and adds the path, which errorText does not
        // contain.
        EXPECT_EQ(Log.errors()[0], "Unable to load: <" + path + "> (" + c.error + ")");
    }
}

TEST_F(FontDrawing, MipmappedFontDraws)
{
    Font font(0);
    // The second argument asks for mipmaps; the other drawing tests pass false.
    ASSERT_TRUE(font.loadFromFile(SaveTestFont(Folder, "two.fnt", TwoGlyphFontFile(false)), true));
    font.drawText(u"B", false, 10, 40, 0, 4.0f);
    // At scale 4 the offset moves 'B' from 10 to 14, and it covers x 14 to 29 and y 24 to 39. The
    // point at x 18 is well inside, and x 8 is left of the pen.
    EXPECT_TRUE(Red(18, 30));
    EXPECT_TRUE(Black(8, 30));
    EXPECT_FALSE(Log.hasErrors());
}
