#pragma once
#include "config/widgets/numeric_field.h"

#include <type_traits>

namespace lumbra::inline config {

// Stores what a numeric field shows in its setting, but only while the field
// holds a number within its range: a red field (empty, no number, out of
// range) changes nothing, so the setting keeps its last valid value. Every
// field's range lies within what its setting's type holds.
template <typename T> void storeFieldValue(const NumericField& field, T& setting)
{
    if (!field.inRange())
        return;
    if constexpr (std::is_floating_point_v<T>)
        setting = field.value();
    else
        setting = static_cast<T>(field.intValue());
}

} // namespace lumbra::inline config
