#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// An angle field's value as the one byte the settings hold: modulo 256, so
// 300 is kept as 44 and the field may still show up to 359.
inline std::uint8_t AngleByte(std::int64_t typed)
{
    return static_cast<std::uint8_t>(((typed % 256) + 256) % 256);
}

// A typed whole number kept within what the setting's type can hold: a
// value outside the field's range is stored as typed where it fits.
template <typename T>
T StoredAs(std::int64_t typed)
{
    return static_cast<T>(std::clamp<std::int64_t>(typed, std::numeric_limits<T>::min(),
                                                    std::numeric_limits<T>::max()));
}
