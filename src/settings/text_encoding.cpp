/*
 * Cuts, splits and compares UTF-8 text held in standard strings, using Qt only where letter case
 * goes beyond ASCII.
 */
#include "settings/text_encoding.h"

#include <QString>

#include <algorithm>

namespace lumbra::inline settings {

std::string truncateUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // The text is longer than maxBytes here, so text[end] exists. A two-byte character cut at 1
    // steps back to 0 and gives an empty string.
    std::size_t end = maxBytes;
    // Step back over continuation bytes so no character is cut in half.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // Skips the CR of a pair, so that CR LF ends one line and not two.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    // After a final break start equals the size, and nothing is added.
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

bool sameTextIgnoringCase(const std::string& a, const std::string& b)
{
    bool ascii = true;
    for (unsigned char c : a)
        ascii = ascii && c < 0x80;
    for (unsigned char c : b)
        ascii = ascii && c < 0x80;
    // ASCII text needs no conversion to QString.
    if (ascii)
        return sameTextAscii(a, b);
    return QString::compare(QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size())),
                            QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                            Qt::CaseInsensitive) == 0;
}

} // namespace lumbra::inline settings
