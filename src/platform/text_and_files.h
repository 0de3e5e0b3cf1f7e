#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumbra::inline platform {

// Small text and file helpers that every library shares, so that each rule
// (a size limit, a byte order, a text encoding) is written once.

// ---- Whole files ----

// Largest file the system reads into memory at once; anything bigger is no
// picture, font or text of ours and is refused rather than allocated.
constexpr std::uint64_t kMaxWholeFileSize = 256u * 1024u * 1024u;

enum class WholeFileStatus {
    Read,
    NoSize,     // the size cannot be found: no such file, or not a file
    TooLarge,   // larger than the limit
    CannotOpen, // the file is there but cannot be opened
    ReadFailed, // opened, but reading stopped with an error
};

// Reads the whole file at path into bytes (replacing what it held). On any
// failure bytes is left empty and nothing is thrown.
WholeFileStatus readWholeFile(const std::string& path, std::string& bytes,
                             std::uint64_t maxSize = kMaxWholeFileSize);

// ---- Little-endian fields ----

// The value stored least significant byte first at bytes[at]; nothing when
// fewer than 2 (or 4) bytes remain from there.
std::optional<std::uint16_t> readLittleEndian16(std::string_view bytes, std::size_t at);
std::optional<std::uint32_t> readLittleEndian32(std::string_view bytes, std::size_t at);

void appendLittleEndian16(std::string& out, std::uint16_t value);
void appendLittleEndian32(std::string& out, std::uint32_t value);

// ---- Text ----
// Text in the system's files is UTF-8; older files may hold single-byte text,
// which is taken as Latin-1 so that no byte is lost or misread.

// The length (1 to 4) of the well-formed UTF-8 character at bytes[at], with
// its code point in code; 0 when there is none (no overlong forms, no
// surrogates, nothing past U+10FFFF).
std::size_t utf8CharacterAt(std::string_view bytes, std::size_t at, char32_t& code);

// True when bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// bytes unchanged when they are UTF-8, else each byte read as Latin-1 and
// re-encoded as UTF-8.
std::string textFromBytes(std::string_view bytes);

// The UTF-16 code units of bytes read as UTF-8, or of each byte read as
// Latin-1 when they are not UTF-8.
std::u16string utf16FromBytes(std::string_view bytes);

// Lower-case ASCII copy (other bytes unchanged), and a case-insensitive
// comparison of ASCII letters only, for names such as paths and creatures.
std::string lowerCaseAscii(std::string text);
bool sameTextAscii(std::string_view a, std::string_view b);

// ---- Paths ----

// A folder path ending with "/": empty stays empty, a trailing "\" becomes
// "/", otherwise "/" is appended unless the path already ends with one.
std::string withTrailingSlash(const std::string& path);

// The rest of path after base (taken as a folder, so with a trailing "/")
// when path begins with it, comparing ASCII letters without regard to case
// and "\" as "/"; nothing when it does not, or when base is empty.
std::optional<std::string> relativePath(const std::string& path, const std::string& base);

} // namespace lumbra::inline platform
