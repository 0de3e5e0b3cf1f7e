/*
 * Reads whole files under a size limit, packs and unpacks little-endian numbers, converts text
 * between encodings and compares paths. The text functions all rest on one strict UTF-8 decoder:
 * if it refuses a single character, the whole input is taken as Latin-1, so a result never mixes
 * the two readings. Failures come back as a status, an empty optional or a length of 0.
 */
#include "platform/text_and_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace lumbra::inline platform {

WholeFileStatus readWholeFile(const std::string& path, std::string& bytes, std::uint64_t maxSize)
{
    bytes.clear();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return WholeFileStatus::NoSize;
    if (size > maxSize)
        return WholeFileStatus::TooLarge;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return WholeFileStatus::CannotOpen;
    // Filled apart from bytes, so that a read that fails or passes the limit leaves the caller's
    // string empty.
    std::string data;
    data.reserve(static_cast<std::size_t>(size));
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
        return WholeFileStatus::ReadFailed;
    // A file that grew after its size was taken is still held to the limit.
    if (data.size() > maxSize)
        return WholeFileStatus::TooLarge;
    bytes = std::move(data);
    return WholeFileStatus::Read;
}

namespace
{
template <std::size_t N> std::optional<std::uint32_t> readLittleEndian(std::string_view bytes, std::size_t at)
{
    // The first test keeps the unsigned subtraction from wrapping round when at lies past the end.
    if (at > bytes.size() || bytes.size() - at < N)
        return std::nullopt;
    std::uint32_t value = 0;
    // Going through unsigned char stops bytes from 0x80 up being sign-extended over the higher
    // bits. The bytes 34 12 give 0x1234.
    for (std::size_t i = 0; i < N; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

template <std::size_t N> void appendLittleEndian(std::string& out, std::uint32_t value)
{
    for (std::size_t i = 0; i < N; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

std::optional<std::uint16_t> readLittleEndian16(std::string_view bytes, std::size_t at)
{
    const auto value = readLittleEndian<2>(bytes, at);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint32_t> readLittleEndian32(std::string_view bytes, std::size_t at)
{
    return readLittleEndian<4>(bytes, at);
}

void appendLittleEndian16(std::string& out, std::uint16_t value)
{
    appendLittleEndian<2>(out, value);
}
void appendLittleEndian32(std::string& out, std::uint32_t value)
{
    appendLittleEndian<4>(out, value);
}

// Takes the length and the first bits of the code from the lead byte, then adds six bits for each
// following byte. On a return of 0 code may be unset or half built, so callers must check the
// length before using it.
std::size_t utf8CharacterAt(std::string_view bytes, std::size_t at, char32_t& code)
{
    if (at >= bytes.size())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length;
    if (lead < 0x80) {
        code = lead;
        // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    // These can only be judged on the finished code: E0 80 80 decodes to 0, which is overlong, and
    // F4 90 80 80 to 0x110000, past the last code point.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isValidUtf8(std::string_view bytes)
{
    char32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8CharacterAt(bytes, i, code);
        if (length == 0)
            return false;
        // The length is at least 1 here, so the loop moves on at each turn; empty input counts as
        // valid.
        i += length;
    }
    return true;
}

std::string textFromBytes(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    // Only a first guess at the size: each byte from 0x80 up becomes two, and the string grows if
    // there are many.
    text.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            // The byte E9 becomes C3 A9: its top two bits go into the first byte and its low six
            // into the second.
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::u16string utf16FromBytes(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    char32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = utf8CharacterAt(bytes, i, code);
        if (length == 0) {
            // Not UTF-8: every byte is its Latin-1 character.
            out.clear();
            // Starts again from the first byte, since the units made so far came from reading the
            // text as UTF-8.
            for (char byte : bytes)
                out.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
            return out;
        }
        if (code >= 0x10000) {
            // Makes a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give D83D and whose
            // low ten bits give DE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

namespace
{
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
} // namespace

std::string lowerCaseAscii(std::string text)
{
    for (char& c : text)
        c = lowerAscii(c);
    return text;
}

bool sameTextAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string withTrailingSlash(const std::string& path)
{
    std::string result = path;
    if (result.empty())
        return result;
    if (result.back() == '\\')
        result.back() = '/';
    else if (result.back() != '/')
        result += '/';
    return result;
}

std::optional<std::string> relativePath(const std::string& path, const std::string& base)
{
    // The closing slash makes the match end at a folder boundary, so base "data" does not match
    // "database/sky.png".
    const std::string prefix = withTrailingSlash(base);
    if (prefix.empty() || path.size() < prefix.size())
        return std::nullopt;
    // Lists written on another platform use "\" between folders.
    const auto folded = [](char c) { return c == '\\' ? '/' : lowerAscii(c); };
    if (!std::equal(prefix.begin(), prefix.end(), path.begin(),
                    [&](char x, char y) { return folded(x) == folded(y); }))
        return std::nullopt;
    // Cut from path itself, so the rest keeps its own case and separators: "Data\Sky.png" under
    // "data" gives "Sky.png". A path equal to the prefix gives an empty string, not nothing.
    return path.substr(prefix.size());
}

} // namespace lumbra::inline platform
