#include "settings/stream_primitives.h"

#include <array>

#include "platform/text_and_files.h"

namespace
{
template <std::size_t N> void WriteBytes(std::ostream& stream, std::uint32_t value)
{
    std::string bytes;
    AppendLittleEndian32(bytes, value);
    stream.write(bytes.data(), N);
}

template <std::size_t N> std::uint32_t ReadBytes(std::istream& stream)
{
    // Bytes the stream did not have stay zero, as do those past N.
    std::array<char, 4> bytes{};
    stream.read(bytes.data(), N);
    return *ReadLittleEndian32(std::string_view(bytes.data(), bytes.size()), 0);
}
} // namespace

void StreamWriteChar(std::ostream& stream, char value)
{
    stream.put(value);
}

void StreamWriteByte(std::ostream& stream, std::uint8_t value)
{
    stream.put(static_cast<char>(value));
}

void StreamWriteWord(std::ostream& stream, std::uint16_t value)
{
    WriteBytes<2>(stream, value);
}

void StreamWriteInteger(std::ostream& stream, std::int32_t value)
{
    WriteBytes<4>(stream, static_cast<std::uint32_t>(value));
}

void StreamWriteString(std::ostream& stream, const std::string& value)
{
    const auto length = static_cast<std::uint16_t>(value.size() & 0xFFFF);
    StreamWriteWord(stream, length);
    stream.write(value.data(), length);
}

char StreamReadChar(std::istream& stream)
{
    return static_cast<char>(ReadBytes<1>(stream));
}

std::uint8_t StreamReadByte(std::istream& stream)
{
    return static_cast<std::uint8_t>(ReadBytes<1>(stream));
}

std::uint16_t StreamReadWord(std::istream& stream)
{
    return static_cast<std::uint16_t>(ReadBytes<2>(stream));
}

std::int32_t StreamReadInteger(std::istream& stream)
{
    return static_cast<std::int32_t>(ReadBytes<4>(stream));
}

std::string StreamReadString(std::istream& stream)
{
    const std::uint16_t length = StreamReadWord(stream);
    if (length == 0 || !stream)
        return {};
    std::string value(length, '\0');
    stream.read(value.data(), length);
    value.resize(static_cast<std::size_t>(stream.gcount()));
    return value;
}
