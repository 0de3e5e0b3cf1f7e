#include "platform/text_and_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

TWholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::uint64_t maxSize)
{
    bytes.clear();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return TWholeFileRead::NoSize;
    if (size > maxSize)
        return TWholeFileRead::TooLarge;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return TWholeFileRead::CannotOpen;
    std::string data;
    data.reserve(static_cast<std::size_t>(size));
    data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad())
        return TWholeFileRead::ReadFailed;
    // A file that grew after its size was taken is still held to the limit.
    if (data.size() > maxSize)
        return TWholeFileRead::TooLarge;
    bytes = std::move(data);
    return TWholeFileRead::Read;
}

namespace
{
template <std::size_t N> std::optional<std::uint32_t> ReadLittleEndian(std::string_view bytes, std::size_t at)
{
    if (at > bytes.size() || bytes.size() - at < N)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < N; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

template <std::size_t N> void AppendLittleEndian(std::string& out, std::uint32_t value)
{
    for (std::size_t i = 0; i < N; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

std::optional<std::uint16_t> ReadLittleEndian16(std::string_view bytes, std::size_t at)
{
    const auto value = ReadLittleEndian<2>(bytes, at);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint32_t> ReadLittleEndian32(std::string_view bytes, std::size_t at)
{
    return ReadLittleEndian<4>(bytes, at);
}

void AppendLittleEndian16(std::string& out, std::uint16_t value)
{
    AppendLittleEndian<2>(out, value);
}
void AppendLittleEndian32(std::string& out, std::uint32_t value)
{
    AppendLittleEndian<4>(out, value);
}

std::size_t Utf8CharacterAt(std::string_view bytes, std::size_t at, char32_t& code)
{
    if (at >= bytes.size())
        return 0;
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length;
    if (lead < 0x80) {
        code = lead;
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
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsValidUtf8(std::string_view bytes)
{
    char32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8CharacterAt(bytes, i, code);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string TextFromBytes(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

std::u16string Utf16FromBytes(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    char32_t code;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8CharacterAt(bytes, i, code);
        if (length == 0) {
            // Not UTF-8: every byte is its Latin-1 character.
            out.clear();
            for (char byte : bytes)
                out.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
            return out;
        }
        if (code >= 0x10000) {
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
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
} // namespace

std::string LowerCaseAscii(std::string text)
{
    for (char& c : text)
        c = LowerAscii(c);
    return text;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string WithTrailingSlash(const std::string& path)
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

std::optional<std::string> RelativePath(const std::string& path, const std::string& base)
{
    const std::string prefix = WithTrailingSlash(base);
    if (prefix.empty() || path.size() < prefix.size())
        return std::nullopt;
    // Lists written on another platform use "\" between folders.
    const auto folded = [](char c) { return c == '\\' ? '/' : LowerAscii(c); };
    if (!std::equal(prefix.begin(), prefix.end(), path.begin(),
                    [&](char x, char y) { return folded(x) == folded(y); }))
        return std::nullopt;
    return path.substr(prefix.size());
}
