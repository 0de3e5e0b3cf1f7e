/*
 * Stores scene options by key and fits each number to its kind on the way in, so value returns it
 * as stored. A key never set reads as 0, not as the option's defaultValue.
 */
#include "settings/scene_option.h"

#include <cmath>
#include <cstdint>

namespace lumbra::inline settings {

double SceneOptionValues::value(const SceneOption& option) const
{
    const auto found = m_values.find(std::string_view(option.key));
    return found == m_values.end() ? 0.0 : found->second;
}

void SceneOptionValues::set(const SceneOption& option, double value)
{
    m_values[option.key] = storedOptionValue(option.kind, value);
}

// The negated comparison also catches NaN, which becomes 0 for the kinds other than Decimal. Going
// through 64 bits cuts the fraction before the wrap: 260.7 as a Byte gives 4, and -1 gives 255.
double storedOptionValue(OptionKind kind, double value)
{
    // Only a whole number that fits 64 bits can be wrapped; anything else is no number of the kind.
    if (kind != OptionKind::Decimal && !(std::abs(value) < 9.2e18))
        return 0.0;
    switch (kind) {
    case OptionKind::Byte:
        return static_cast<std::uint8_t>(static_cast<std::int64_t>(value));
    case OptionKind::Word:
        return static_cast<std::uint16_t>(static_cast<std::int64_t>(value));
    case OptionKind::Integer:
        return static_cast<std::int32_t>(static_cast<std::int64_t>(value));
    case OptionKind::Boolean:
        return value != 0 ? 1.0 : 0.0;
    case OptionKind::Decimal:
        break;
    }
    return value;
}

} // namespace lumbra::inline settings
