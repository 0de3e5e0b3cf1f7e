/*
 * Turns the text of a BDF bitmap font into glyphs whose bitmaps are all as tall as the font's
 * line. The text is read once, line by line, as a small state machine: before STARTFONT, between
 * glyphs, inside a glyph, and inside its bitmap. Glyphs are first kept with their raw hex rows,
 * since the ascent and descent that place them are settled only after reading ends. A second pass
 * then draws the usable ones at their height in the line. A failure stops the work at once and
 * leaves a message with the current line number.
 */
#include "glyph_source.h"

#include <charconv>
#include <sstream>

namespace
{

// Glyphs larger than this are damage, not a bitmap font.
constexpr int MaxGlyphSide = 1024;

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// from_chars stops at the first character it cannot use, so the end check refuses text with a
// tail: "12" is a number, "12a" is not. A leading plus sign or an empty text fails too.
bool ToInt(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct PendingGlyph {
    // -1 stands for a glyph without a code; the second pass drops it, as it does any negative
    // ENCODING.
    int Encoding = -1;
    int DWidth = 0;
    bool HasDWidth = false;
    int BoxW = 0, BoxH = 0, BoxX = 0, BoxY = 0;
    bool HasBox = false;
    std::vector<std::string> Rows;
};

} // namespace

bool ReadBdfFont(const std::string& text, SourceFont& font, std::string& error)
{
    font = SourceFont{};
    std::istringstream stream(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };

    int ascent = -1, descent = -1;
    int boxH = 0, boxY = 0;
    bool haveBox = false, started = false;
    std::vector<PendingGlyph> pending;
    // Points into pending while a glyph is open. Growing the vector can move its elements, so
    // STARTCHAR is refused until ENDCHAR has cleared this pointer.
    PendingGlyph* glyph = nullptr;
    bool inBitmap = false;

    while (std::getline(stream, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        const std::string& key = w[0];
        if (!started) {
            if (key != "STARTFONT")
                return fail("not a BDF font (no STARTFONT)");
            started = true;
            continue;
        }
        // Rows are taken before the keywords are looked at: until ENDCHAR, the first word of each
        // non-blank line has to be hexadecimal.
        if (inBitmap) {
            if (key == "ENDCHAR") {
                if (static_cast<int>(glyph->Rows.size()) != glyph->BoxH)
                    return fail("the bitmap has " + std::to_string(glyph->Rows.size()) + " rows, BBX says " +
                                std::to_string(glyph->BoxH));
                inBitmap = false;
                glyph = nullptr;
                continue;
            }
            if (static_cast<int>(glyph->Rows.size()) >= glyph->BoxH)
                return fail("more bitmap rows than BBX says");
            // Each digit holds four pixels, so a glyph 9 wide needs at least three digits: two
            // give 2 * 4 = 8 and are refused. Digits beyond the width are accepted and ignored.
            if (static_cast<int>(key.size()) * 4 < glyph->BoxW)
                return fail("a bitmap row is shorter than the glyph's width");
            for (char c : key)
                if (HexDigit(c) < 0)
                    return fail("a bitmap row is not hexadecimal");
            glyph->Rows.push_back(key);
            continue;
        }
        // A key that matches no branch, such as COMMENT or a property not used here, is passed
        // over without an error.
        int a = 0, b = 0, c = 0, d = 0;
        if (key == "FONTBOUNDINGBOX") {
            if (w.size() < 5 || !ToInt(w[1], a) || !ToInt(w[2], b) || !ToInt(w[3], c) || !ToInt(w[4], d))
                return fail("FONTBOUNDINGBOX needs four numbers");
            boxH = b;
            boxY = d;
            haveBox = true;
        } else if (key == "FONT_ASCENT" || key == "FONT_DESCENT") {
            if (w.size() < 2 || !ToInt(w[1], a) || a < 0 || a > MaxGlyphSide)
                return fail(key + " needs a number from 0 to " + std::to_string(MaxGlyphSide));
            (key == "FONT_ASCENT" ? ascent : descent) = a;
        } else if (key == "STARTCHAR") {
            if (glyph)
                return fail("STARTCHAR inside a glyph");
            pending.emplace_back();
            glyph = &pending.back();
        } else if (key == "ENCODING") {
            if (!glyph || w.size() < 2 || !ToInt(w[1], a))
                return fail("ENCODING needs a glyph and a number");
            glyph->Encoding = a;
        } else if (key == "DWIDTH") {
            if (!glyph || w.size() < 2 || !ToInt(w[1], a) || a < -MaxGlyphSide || a > MaxGlyphSide)
                return fail("DWIDTH needs a glyph and a sensible number");
            glyph->DWidth = a;
            glyph->HasDWidth = true;
        } else if (key == "BBX") {
            if (!glyph || w.size() < 5 || !ToInt(w[1], a) || !ToInt(w[2], b) || !ToInt(w[3], c) ||
                !ToInt(w[4], d))
                return fail("BBX needs a glyph and four numbers");
            if (a < 0 || b < 0 || a > MaxGlyphSide || b > MaxGlyphSide || c < -MaxGlyphSide ||
                c > MaxGlyphSide || d < -MaxGlyphSide || d > MaxGlyphSide)
                return fail("BBX sizes out of range");
            glyph->BoxW = a;
            glyph->BoxH = b;
            glyph->BoxX = c;
            glyph->BoxY = d;
            glyph->HasBox = true;
        } else if (key == "BITMAP") {
            if (!glyph || !glyph->HasBox)
                return fail("BITMAP before BBX");
            inBitmap = true;
        } else if (key == "ENDCHAR") {
            if (!glyph)
                return fail("ENDCHAR outside a glyph");
            glyph = nullptr;
        } else if (key == "ENDFONT") {
            break;
        }
    }
    if (!started)
        return fail("not a BDF font (no STARTFONT)");
    if (glyph || inBitmap)
        return fail("the file ends inside a glyph");
    // If either value is missing, both are replaced from the bounding box. A box 16 high with y
    // offset -4 gives descent 4 and ascent 12, so the line is 16.
    if (ascent < 0 || descent < 0) {
        if (!haveBox)
            return fail("neither FONT_ASCENT and FONT_DESCENT nor FONTBOUNDINGBOX");
        descent = -boxY;
        ascent = boxH + boxY;
    }
    if (ascent < 0 || descent < 0 || ascent + descent <= 0 || ascent + descent > MaxGlyphSide)
        return fail("the line height is not sensible");

    font.LineHeight = static_cast<std::uint32_t>(ascent + descent);
    for (const PendingGlyph& g : pending) {
        if (!g.HasBox || !g.HasDWidth)
            continue;
        // The space gives only its advance, with a negative one raised to 0; its bitmap is not
        // kept.
        if (g.Encoding == 32) {
            font.SpaceAdvance = static_cast<std::uint32_t>(g.DWidth > 0 ? g.DWidth : 0);
            font.HasSpaceAdvance = true;
            continue;
        }
        // Only what one UTF-16 code unit can name can be drawn.
        if (g.Encoding < 0 || g.Encoding > 0xFFFE)
            continue;
        SourceGlyph out;
        out.Code = static_cast<std::uint32_t>(g.Encoding);
        out.XOffset = g.BoxX;
        out.Advance = g.DWidth;
        out.Width = static_cast<std::uint32_t>(g.BoxW);
        out.Coverage.assign(std::size_t{out.Width} * font.LineHeight, 0);
        // The bitmap's top row sits (BoxY + BoxH) above the baseline; rows
        // outside the line are cut off.
        const int top = ascent - (g.BoxY + g.BoxH);
        for (int r = 0; r < g.BoxH; ++r) {
            const int y = top + r;
            if (y < 0 || y >= static_cast<int>(font.LineHeight))
                continue;
            for (int x = 0; x < g.BoxW; ++x) {
                // The highest bit of a digit is its leftmost pixel. For x = 5 this reads digit 1
                // and tests 8 >> 1 = 4, the second bit from the left.
                const int nibble = HexDigit(g.Rows[r][x / 4]);
                if (nibble & (8 >> (x % 4)))
                    out.Coverage[std::size_t(y) * out.Width + x] = 255;
            }
        }
        font.Glyphs.push_back(std::move(out));
    }
    // A font with nothing but a space fails here, since the space is not added to the glyphs.
    if (font.Glyphs.empty())
        return fail("the font has no glyph that can be drawn");
    error.clear();
    return true;
}
