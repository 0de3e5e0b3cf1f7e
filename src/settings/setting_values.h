#pragma once
#include <cstdint>
#include <string>

namespace lumbra::inline settings {

// How the values of the settings file are written and read.

// Decimal text, or hexadecimal after "0x"/"0X" (more than the prefix alone);
// anything that is not a 32-bit number gives fallback. Hexadecimal covers the
// full 32 bits, so "0xFFFFFFFF" reads as -1.
std::int32_t parseSettingInteger(const std::string& text, std::int32_t fallback);

// The shortest form of value with at most 15 significant digits, with
// separator as the decimal point ("1" for 1.0, "1,5" for 1.5 with ",").
std::string formatSettingFloat(double value, const std::string& separator);

// The reverse of formatSettingFloat; empty or unreadable text, or a value
// that is not finite, gives fallback.
double parseSettingFloat(const std::string& text, const std::string& separator, double fallback);

// The decimal separator of the user's numeric locale (LC_ALL, LC_NUMERIC,
// LANG); "." when that locale cannot be had.
std::string userDecimalSeparator();

} // namespace lumbra::inline settings
