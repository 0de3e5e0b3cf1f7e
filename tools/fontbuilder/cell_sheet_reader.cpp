/*
 * Cuts a picture made of equal cells into glyphs, with a small text of metrics to say how. The
 * metrics are read in full and checked first, since the cell size decides how the picture is
 * divided and the keys may come in any order. Cells are then numbered from the left, row by row,
 * and the number picks both the character code and the entry in the width list. A cell's width is
 * the listed one or, without it, is measured from the ink. The space cell can set the space
 * advance but gives no glyph.
 */
#include "glyph_source.h"

#include <QImage>
#include <QString>

#include <charconv>
#include <sstream>

namespace
{

constexpr int MaxCellSide = 1024;

// Takes decimal, or hexadecimal after U+, u+ or 0x: "U+0041" and "0x41" both give 65. The text is
// a copy so that the prefix can be cut off.
bool ToNumber(std::string text, long& value)
{
    int base = 10;
    if (text.rfind("U+", 0) == 0 || text.rfind("u+", 0) == 0) {
        text = text.substr(2);
        base = 16;
    } else if (text.rfind("0x", 0) == 0) {
        text = text.substr(2);
        base = 16;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    return !text.empty() && ec == std::errc() && ptr == end;
}

} // namespace

bool ReadCellSheetFont(const std::string& picturePath, const std::string& metricsText, SourceFont& font,
                       std::string& error)
{
    font = SourceFont{};
    long cellW = 0, cellH = 0, first = 32, gap = 1;
    // -1 means that no "space" key was given, which lets the width list or half a cell decide
    // later.
    long space = -1;
    std::vector<long> widths;

    std::istringstream stream(metricsText);
    std::string line;
    int lineNumber = 0;
    while (std::getline(stream, line)) {
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key))
            continue;
        std::vector<long> numbers;
        for (std::string word; words >> word;) {
            long value = 0;
            if (word == "-")
                value = -1; // measure this cell
            else if (!ToNumber(word, value)) {
                error = "metrics line " + std::to_string(lineNumber) + ": \"" + word + "\" is not a number";
                return false;
            }
            numbers.push_back(value);
        }
        auto need = [&](std::size_t count) {
            if (numbers.size() == count)
                return true;
            error = "metrics line " + std::to_string(lineNumber) + ": \"" + key + "\" takes " +
                    std::to_string(count) + " number(s)";
            return false;
        };
        if (key == "cell") {
            if (!need(2))
                return false;
            cellW = numbers[0];
            cellH = numbers[1];
        } else if (key == "first") {
            if (!need(1))
                return false;
            first = numbers[0];
        } else if (key == "space") {
            if (!need(1))
                return false;
            space = numbers[0];
        } else if (key == "gap") {
            if (!need(1))
                return false;
            gap = numbers[0];
        } else if (key == "widths") {
            // Widths add up over several lines, while the other keys keep their last value.
            widths.insert(widths.end(), numbers.begin(), numbers.end());
        } else {
            error = "metrics line " + std::to_string(lineNumber) + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    if (cellW <= 0 || cellH <= 0 || cellW > MaxCellSide || cellH > MaxCellSide) {
        error = "the metrics need \"cell WIDTH HEIGHT\", each from 1 to " + std::to_string(MaxCellSide);
        return false;
    }
    if (first < 0 || first > 0xFFFE || gap < -cellW || gap > cellW) {
        error = "\"first\" or \"gap\" is out of range";
        return false;
    }

    QImage picture(QString::fromStdString(picturePath));
    if (picture.isNull()) {
        error = "cannot read the picture " + picturePath;
        return false;
    }
    // Has to be asked before the conversion, because ARGB32 has an alpha channel even when the
    // source had none. Without alpha the grey value is the coverage, so such a picture needs light
    // glyphs on black.
    const bool useAlpha = picture.hasAlphaChannel();
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    // Whole division drops a partial cell at the right or bottom edge: 130 pixels with cells 16
    // wide give 8 columns.
    const long columns = picture.width() / cellW;
    const long rows = picture.height() / cellH;
    if (columns == 0 || rows == 0) {
        error = "the picture is smaller than one cell";
        return false;
    }

    font.LineHeight = static_cast<std::uint32_t>(cellH);
    font.SpaceAdvance = static_cast<std::uint32_t>(space >= 0 ? space : cellW / 2);
    font.HasSpaceAdvance = true;
    for (long cellIndex = 0; cellIndex < columns * rows; ++cellIndex) {
        const long code = first + cellIndex;
        if (code > 0xFFFE)
            break;
        // With 16 columns, cells of 8 x 12 and first 32, cell 33 is code 65 and starts at left 8,
        // top 24.
        const long left = (cellIndex % columns) * cellW;
        const long top = (cellIndex / columns) * cellH;
        std::vector<std::uint8_t> coverage(std::size_t(cellW * cellH), 0);
        long inkRight = 0;
        for (long y = 0; y < cellH; ++y)
            for (long x = 0; x < cellW; ++x) {
                const QRgb pixel = picture.pixel(int(left + x), int(top + y));
                const int value = useAlpha ? qAlpha(pixel) : qGray(pixel);
                coverage[std::size_t(y * cellW + x)] = static_cast<std::uint8_t>(value);
                if (value != 0)
                    inkRight = std::max(inkRight, x + 1);
            }
        const std::size_t index = static_cast<std::size_t>(cellIndex);
        // Ink in columns 1 to 4 gives an inkRight of 5: blank columns on the left stay part of the
        // glyph, which is why XOffset is left at 0.
        long width = index < widths.size() && widths[index] >= 0 ? widths[index] : inkRight;
        if (width > cellW) {
            error = "the width of cell " + std::to_string(cellIndex) + " is wider than the cell";
            return false;
        }
        // The "space" key wins over a listed width plus gap, which wins over the default of half a
        // cell.
        if (code == 32) {
            if (space < 0 && index < widths.size() && widths[index] >= 0)
                font.SpaceAdvance = static_cast<std::uint32_t>(width + gap);
            continue;
        }
        // An empty cell without a given width holds no glyph.
        if (inkRight == 0 && !(index < widths.size() && widths[index] >= 0))
            continue;
        SourceGlyph glyph;
        glyph.Code = static_cast<std::uint32_t>(code);
        glyph.Width = static_cast<std::uint32_t>(width);
        glyph.Advance = static_cast<std::int32_t>(width + gap);
        glyph.Coverage.assign(std::size_t(width * cellH), 0);
        // Repacks the rows from a stride of cellW to one of width; a listed width smaller than the
        // ink cuts off the glyph's right side.
        for (long y = 0; y < cellH; ++y)
            for (long x = 0; x < width; ++x)
                glyph.Coverage[std::size_t(y * width + x)] = coverage[std::size_t(y * cellW + x)];
        font.Glyphs.push_back(std::move(glyph));
    }
    if (font.Glyphs.empty()) {
        error = "the picture has no glyph";
        return false;
    }
    error.clear();
    return true;
}
