#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace lumbra::inline settings {

// The field encodings of the system's binary files: fixed widths, least
// significant byte first, strings as a 16-bit length and that many bytes.
// A read past the end gives zero for the missing bytes (a string keeps the
// bytes that were there) and leaves the stream failed, for the caller to test.

void streamWriteChar(std::ostream& stream, char value);
void streamWriteByte(std::ostream& stream, std::uint8_t value);
void streamWriteWord(std::ostream& stream, std::uint16_t value);
void streamWriteInteger(std::ostream& stream, std::int32_t value);
// The length modulo 65536, then that many bytes of value.
void streamWriteString(std::ostream& stream, const std::string& value);

char streamReadChar(std::istream& stream);
std::uint8_t streamReadByte(std::istream& stream);
std::uint16_t streamReadWord(std::istream& stream);
std::int32_t streamReadInteger(std::istream& stream);
std::string streamReadString(std::istream& stream);

} // namespace lumbra::inline settings
