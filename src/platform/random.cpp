#include "platform/random.h"

#include <chrono>

void TRandomGenerator::SetSeed(std::uint32_t seed)
{
    Engine.seed(seed);
    State = seed;
}

std::uint32_t TRandomGenerator::Step()
{
    State = Engine();
    return State;
}

std::int32_t TRandomGenerator::Next(std::int32_t range)
{
    std::uint32_t value = Step();
    if (range <= 0)
        return 0;
    return static_cast<std::int32_t>((static_cast<std::uint64_t>(value) * static_cast<std::uint32_t>(range)) >> 32);
}

double TRandomGenerator::NextFloat() { return Step() * (1.0 / 4294967296.0); }

TRandomGenerator& SharedRandom()
{
    static TRandomGenerator generator;
    return generator;
}

void Randomize()
{
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
    SharedRandom().SetSeed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void RandSeed(std::uint32_t seed) { SharedRandom().SetSeed(seed); }
std::int32_t Random(std::int32_t range) { return SharedRandom().Next(range); }
double Random() { return SharedRandom().NextFloat(); }
