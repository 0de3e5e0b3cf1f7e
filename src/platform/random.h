#pragma once
#include <cstdint>

#include <random>

namespace lumbra::inline platform {

// The 32-bit linear congruential step x := x * 134775813 + 1 (mod 2^32).
using LinearCongruentialEngine = std::linear_congruential_engine<std::uint32_t, 134775813u, 1u, 0u>;

// The main thread's one pseudo-random generator, so that a seeded run
// repeats exactly. Other threads keep generators of their own
// (RandomGenerator).
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) { setSeed(seed); }
    void setSeed(std::uint32_t seed);
    // The generator's state: the seed, then the last value drawn.
    std::uint32_t seed() const { return m_state; }
    // An integer in [0, range); 0 when range is not positive.
    std::int32_t next(std::int32_t range);
    // A float in [0, 1).
    double nextUnit();

private:
    std::uint32_t step();
    LinearCongruentialEngine m_engine;
    // The engine does not show its state; a linear congruential engine's
    // output is its state, so the last output is kept beside it.
    std::uint32_t m_state = 0;
};

// Seeds the shared generator from the clock.
void seedRandomFromClock();
// Seeds the shared generator with a known value (tests).
void seedRandom(std::uint32_t seed);
// An integer in [0, range) from the shared generator.
std::int32_t randomBelow(std::int32_t range);
// A float in [0, 1) from the shared generator.
double randomUnit();
// The shared generator itself, e.g. to seed another one from it.
RandomGenerator& sharedRandom();

} // namespace lumbra::inline platform
