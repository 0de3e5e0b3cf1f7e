#pragma once
#include <string>
#include <string_view>
#include <vector>

// isValidUtf8, textFromBytes, lowerCaseAscii and sameTextAscii live with the
// platform's shared text helpers.
#include "platform/text_and_files.h"

namespace lumbra::inline settings {

// At most maxBytes of UTF-8 text, cut only between characters.
std::string truncateUtf8(const std::string& text, std::size_t maxBytes);

// Splits text into lines ended by CR LF, LF or CR. A final line break does not
// start another line, so "a\r\nb\r\n" gives two lines and "" gives none.
std::vector<std::string> splitLines(std::string_view text);

// True when a and b are equal without regard to letter case (Unicode-aware).
bool sameTextIgnoringCase(const std::string& a, const std::string& b);

} // namespace lumbra::inline settings
