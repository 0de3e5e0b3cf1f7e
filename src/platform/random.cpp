/*
 * Draws pseudo-random numbers from a linear congruential engine; the free functions share one
 * generator, and each draw advances its state by one step.
 */
#include "platform/random.h"

#include <chrono>

namespace lumbra::inline platform {

void RandomGenerator::setSeed(std::uint32_t seed)
{
    m_engine.seed(seed);
    m_state = seed;
}

std::uint32_t RandomGenerator::step()
{
    m_state = m_engine();
    return m_state;
}

std::int32_t RandomGenerator::next(std::int32_t range)
{
    // Steps even when the range is 0 or less, so the draws that follow do not depend on the range.
    std::uint32_t value = step();
    if (range <= 0)
        return 0;
    // Scales by the high bits: seed 1 draws 134775814 first, which times 100 and divided by 2^32
    // gives 3.
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(value) * static_cast<std::uint32_t>(range)) >> 32);
}

double RandomGenerator::nextUnit() { return step() * (1.0 / 4294967296.0); }

RandomGenerator& sharedRandom()
{
    static RandomGenerator generator;
    return generator;
}

void seedRandomFromClock()
{
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
    sharedRandom().setSeed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void seedRandom(std::uint32_t seed) { sharedRandom().setSeed(seed); }
std::int32_t randomBelow(std::int32_t range) { return sharedRandom().next(range); }
double randomUnit() { return sharedRandom().nextUnit(); }

} // namespace lumbra::inline platform
