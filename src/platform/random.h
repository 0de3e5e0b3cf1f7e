#pragma once
#include <cstdint>

// The main thread's one pseudo-random generator: a 32-bit linear
// congruential generator, so that a seeded run repeats exactly. Other
// threads keep generators of their own (TRandomGenerator).

class TRandomGenerator {
public:
    explicit TRandomGenerator(std::uint32_t seed = 0) : Seed(seed) {}
    void SetSeed(std::uint32_t seed) { Seed = seed; }
    std::uint32_t GetSeed() const { return Seed; }
    // An integer in [0, range); 0 when range is not positive.
    std::int32_t Next(std::int32_t range);
    // A float in [0, 1).
    double NextFloat();

private:
    std::uint32_t Step();
    std::uint32_t Seed;
};

// Seeds the shared generator from the clock.
void Randomize();
// Seeds the shared generator with a known value (tests).
void RandSeed(std::uint32_t seed);
// An integer in [0, range) from the shared generator.
std::int32_t Random(std::int32_t range);
// A float in [0, 1) from the shared generator.
double Random();
// The shared generator itself, e.g. to seed another one from it.
TRandomGenerator& SharedRandom();
