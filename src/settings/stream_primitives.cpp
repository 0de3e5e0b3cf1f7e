/*
 * Writes and reads binary fields of fixed width on standard streams. Numbers wider than a byte are
 * written through writeBytes, and all numbers are read through readBytes; both work on a four-byte
 * little-endian form and use its first N bytes.
 */
#include "settings/stream_primitives.h"

#include <array>

#include "platform/text_and_files.h"

namespace lumbra::inline settings {

namespace
{
// N must be 1 to 4. The least significant bytes come first, so 0x1234 with N = 2 goes out as 34
// 12.
template <std::size_t N> void writeBytes(std::ostream& stream, std::uint32_t value)
{
    std::string bytes;
    appendLittleEndian32(bytes, value);
    stream.write(bytes.data(), N);
}

template <std::size_t N> std::uint32_t readBytes(std::istream& stream)
{
    // Bytes the stream did not have stay zero, as do those past N.
    std::array<char, 4> bytes{};
    stream.read(bytes.data(), N);
    // The view always holds four bytes, so there is a value to dereference.
    return *readLittleEndian32(std::string_view(bytes.data(), bytes.size()), 0);
}
} // namespace

void streamWriteChar(std::ostream& stream, char value)
{
    stream.put(value);
}

void streamWriteByte(std::ostream& stream, std::uint8_t value)
{
    stream.put(static_cast<char>(value));
}

void streamWriteWord(std::ostream& stream, std::uint16_t value)
{
    writeBytes<2>(stream, value);
}

void streamWriteInteger(std::ostream& stream, std::int32_t value)
{
    writeBytes<4>(stream, static_cast<std::uint32_t>(value));
}

void streamWriteString(std::ostream& stream, const std::string& value)
{
    // Prefix and data use the same reduced length, so the reader stays in step: 65540 bytes are
    // stored as 4.
    const auto length = static_cast<std::uint16_t>(value.size() & 0xFFFF);
    streamWriteWord(stream, length);
    stream.write(value.data(), length);
}

char streamReadChar(std::istream& stream)
{
    return static_cast<char>(readBytes<1>(stream));
}

std::uint8_t streamReadByte(std::istream& stream)
{
    return static_cast<std::uint8_t>(readBytes<1>(stream));
}

std::uint16_t streamReadWord(std::istream& stream)
{
    return static_cast<std::uint16_t>(readBytes<2>(stream));
}

std::int32_t streamReadInteger(std::istream& stream)
{
    return static_cast<std::int32_t>(readBytes<4>(stream));
}

std::string streamReadString(std::istream& stream)
{
    const std::uint16_t length = streamReadWord(stream);
    // A prefix cut off after one byte can still give a nonzero length, hence the stream test.
    if (length == 0 || !stream)
        return {};
    std::string value(length, '\0');
    stream.read(value.data(), length);
    value.resize(static_cast<std::size_t>(stream.gcount()));
    return value;
}

} // namespace lumbra::inline settings
