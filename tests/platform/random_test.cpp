#include "platform/random.h"

#include <gtest/gtest.h>

#include <array>

using namespace lumbra;

namespace
{
// The generator's states follow x := x * 134775813 + 1 (mod 2^32); these
// values were worked out by hand from that rule, so a changed multiplier,
// increment or seeding shows here.
struct SequenceCase {
    std::uint32_t Seed;
    std::array<std::uint32_t, 4> States;
};

TEST(RandomTest, SeededGeneratorsFollowTheKnownSequence)
{
    const SequenceCase cases[] = {
        {0, {1u, 134775814u, 3698175007u, 870078620u}},
        {12345, {1655067934u, 1242767767u, 342459380u, 2377737157u}},
        {0xFFFFFFFFu, {4160191484u, 866343917u, 2231304098u, 567969323u}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.Seed);
        RandomGenerator generator(c.Seed);
        EXPECT_EQ(generator.seed(), c.Seed);
        for (std::uint32_t expected : c.States) {
            generator.next(1);
            EXPECT_EQ(generator.seed(), expected);
        }
    }
}

TEST(RandomTest, DrawsScaleTheStateIntoTheRange)
{
    // State * range / 2^32 for the states of seed 12345 above.
    RandomGenerator generator(12345);
    EXPECT_EQ(generator.next(10), 3);
    EXPECT_EQ(generator.next(100), 28);
    EXPECT_EQ(generator.next(1), 0);
    EXPECT_EQ(generator.next(7), 3);
    // A range that is not positive gives 0 but still moves the generator on.
    generator.setSeed(0);
    EXPECT_EQ(generator.next(0), 0);
    EXPECT_EQ(generator.next(-5), 0);
    EXPECT_EQ(generator.seed(), 134775814u);
}

TEST(RandomTest, TheSharedGeneratorRepeatsAfterReseeding)
{
    seedRandom(2024);
    EXPECT_DOUBLE_EQ(randomUnit(), 2203305865.0 / 4294967296.0);
    const std::int32_t first = randomBelow(1000);
    seedRandom(2024);
    randomUnit();
    EXPECT_EQ(randomBelow(1000), first);
}
} // namespace
