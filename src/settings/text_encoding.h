#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text in the system's files is UTF-8; older files may hold single-byte text,
// which is taken as Latin-1 so that no byte is lost or misread.

// True when bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// bytes unchanged when they are UTF-8, else each byte read as Latin-1 and
// re-encoded as UTF-8.
std::string TextFromBytes(std::string_view bytes);

// At most maxBytes of UTF-8 text, cut only between characters.
std::string TruncateUtf8(const std::string& text, std::size_t maxBytes);

// Splits text into lines ended by CR LF, LF or CR. A final line break does not
// start another line, so "a\r\nb\r\n" gives two lines and "" gives none.
std::vector<std::string> SplitLines(std::string_view text);

// True when a and b are equal without regard to letter case (Unicode-aware).
bool SameTextIgnoringCase(const std::string& a, const std::string& b);

// Lower-case ASCII copy (other bytes unchanged), and a case-insensitive
// comparison of ASCII letters only, for names such as paths and creatures.
std::string LowerCaseAscii(std::string text);
bool SameTextAscii(const std::string& a, const std::string& b);
