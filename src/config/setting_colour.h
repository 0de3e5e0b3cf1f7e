#pragma once
#include <QColor>
#include <cstdint>

#include "settings/colour_value.h"

namespace lumbra::inline config {

// A colour setting (0x00BBGGRR) as the dialog's swatches and colour picker take it, and back.
inline QColor toQColor(std::int32_t value)
{
    const ColourBytes colour = unpackColour(static_cast<std::uint32_t>(value));
    return QColor(colour.red, colour.green, colour.blue);
}

inline std::int32_t fromQColor(const QColor& colour)
{
    return static_cast<std::int32_t>(packColour(static_cast<std::uint32_t>(colour.red()),
                                                static_cast<std::uint32_t>(colour.green()),
                                                static_cast<std::uint32_t>(colour.blue())));
}

} // namespace lumbra::inline config
