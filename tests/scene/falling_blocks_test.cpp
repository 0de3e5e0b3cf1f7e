/*
 * Tests the pool of falling blocks in its two modes, from placing items to waking, moving and
 * resetting them. Tests fill Types, build Set from it and only then create a pool, which gives its
 * items blocks and places on construction. advance then drives the pool by frame time, with
 * wakeTime carrying the time left towards the next wake step. Random draws come from one shared
 * generator, so the fixture seeds it before each test, and one test replays the draws on a second
 * generator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"
#include "scene/block.h"
#include "scene/block_set.h"
#include "scene/falling_blocks.h"

using namespace lumbra;

namespace
{

constexpr int FallingMode = 0;
constexpr int BlockfieldMode = 1;

class FallingBlocksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Set.free();
        clearBlockTypes(Types);
        seedRandom(31337);
    }
    void TearDown() override
    {
        Set.free();
        clearBlockTypes(Types);
    }

    BlockTypeTable Types{};
    BlockSet Set;

    // Makes the given types count as used by setting one side, then builds the set. The sides must
    // be set before buildWith, and this must run before a pool is created, since the pool picks
    // its blocks while being constructed.
    void UseTypes(std::initializer_list<int> types)
    {
        for (int t : types)
            Types[t].sides[2] = {1, 0};
        Set.buildWith(Types, nullptr);
    }

    static int AwakeCount(const FallingBlockPool& scene)
    {
        int n = 0;
        for (const FallingBlock& item : scene.items)
            n += item.awake ? 1 : 0;
        return n;
    }
};

bool IsMultipleOf16(float v)
{
    // fmod keeps the sign of its first argument, so -336 gives -0.0, which still compares equal to
    // 0.
    return std::fmod(v, 16.0f) == 0.0f;
}

} // namespace

TEST_F(FallingBlocksTest, StartsWithEveryItemAsleepAndWakesTwoPerWakeStep)
{
    UseTypes({1, 2});
    FallingBlockPool scene(Set.byType(), Types, FallingMode, 60);
    ASSERT_EQ(scene.items.size(), 800u);
    EXPECT_EQ(AwakeCount(scene), 0);

    scene.advance(1.0 / 60.0);
    EXPECT_EQ(AwakeCount(scene), 2);
    // Starts at 1 because the first frame has already run: 60 steps of two items make 120.
    for (int frame = 1; frame < 60; ++frame)
        scene.advance(1.0 / 60.0);
    // Items only fall 60 units in that second, so none has left the view yet.
    EXPECT_EQ(AwakeCount(scene), 120);
}

TEST_F(FallingBlocksTest, AFrameWakesAtMostOneSecondsWorth)
{
    UseTypes({1});
    FallingBlockPool fresh(Set.byType(), Types, FallingMode, 60);
    // Three seconds at rate 60 would be 180 steps and 360 items, but only 60 steps are allowed.
    // The time beyond that is dropped, not saved for the next frame, which is why wakeTime ends
    // near 0.
    fresh.advance(3.0);
    EXPECT_EQ(AwakeCount(fresh), 120);
    EXPECT_NEAR(fresh.wakeTime, 0, 1e-9);
}

TEST_F(FallingBlocksTest, ZeroWakeRateWakesAsOnePerSecond)
{
    UseTypes({1});
    FallingBlockPool scene(Set.byType(), Types, FallingMode, 0);
    EXPECT_EQ(scene.wakeRate, 1);
    // Half a second is not yet a full step at rate 1. It is kept in wakeTime, and the second half
    // completes the step.
    scene.advance(0.5);
    EXPECT_EQ(AwakeCount(scene), 0);
    scene.advance(0.5);
    EXPECT_EQ(AwakeCount(scene), 2);
}

TEST_F(FallingBlocksTest, WakeOneWakesExactlyOneAndNothingWhenAllAreAwake)
{
    UseTypes({1});
    FallingBlockPool scene(Set.byType(), Types, FallingMode, 60);
    scene.wakeOne();
    EXPECT_EQ(AwakeCount(scene), 1);

    for (FallingBlock& item : scene.items)
        item.awake = true;
    const std::uint32_t seed = sharedRandom().seed();
    scene.wakeOne();
    EXPECT_EQ(sharedRandom().seed(), seed); // returned without drawing
    EXPECT_EQ(AwakeCount(scene), 800);
}

TEST_F(FallingBlocksTest, ResetItemDrawsItsRandomNumbersInOrder)
{
    UseTypes({3});
    struct Case {
        int mode;
    } cases[] = {{FallingMode}, {BlockfieldMode}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FallingBlockPool scene(Set.byType(), Types, static_cast<std::uint8_t>(c.mode), 60);
        for (int trial = 0; trial < 50; ++trial) {
            const std::uint32_t seed = 1000 + trial;
            seedRandom(seed);
            // A second generator with the same seed predicts each draw. The draws below must keep
            // the order used by resetItem, because one extra or swapped draw shifts the numbers
            // after it.
            RandomGenerator model(seed);
            // Block: types drawn until the used one comes up.
            while (model.next(255) + 1 != 3) {
            }
            // Picks a depth band for the falling mode. With r = 20 the depth is 120, so z is drawn
            // from -230 to -155; values of r outside the listed bands add nothing.
            const int r = model.next(220);
            const int depth = r <= 2 ? 195 : (r >= 11 && r <= 30) ? 120 : (r >= 31 && r <= 60) ? 75 : 0;
            int x, y, z;
            if (c.mode == BlockfieldMode) {
                // Draws x and y again while both lie within 32 of the centre, keeping the middle
                // of the view free. A place such as (0, 40) is accepted.
                do {
                    x = model.next(401) - 200;
                    y = model.next(401) - 200;
                    z = -350;
                } while (x >= -32 && x <= 32 && y >= -32 && y <= 32);
            } else {
                x = model.next(801) - 400;
                y = model.next(801) + 200;
                z = model.next(76) + depth - 350;
            }
            const float s1 = (model.next(21) - 10) / 10.0f;
            const float s2 = (model.next(21) - 10) / 10.0f;

            // Values set by hand, to show that a reset clears awake but leaves the angles alone.
            scene.items[5].angles = {1, 2, 3};
            scene.items[5].awake = true;
            scene.resetItem(5);
            const FallingBlock& item = scene.items[5];
            EXPECT_EQ(item.block, Set.byType()[3]);
            // Integer division drops the remainder towards zero: -350 becomes -336 and 215 becomes
            // 208.
            EXPECT_EQ(item.position, (Vector3f{float(x / 16 * 16), float(y / 16 * 16), float(z / 16 * 16)}));
            EXPECT_FLOAT_EQ(item.scale, (z / 16 * 16 + 350) / 300.0f);
            EXPECT_FALSE(item.awake);
            EXPECT_EQ(item.spin, (Vector3f{0, s1, s2}));
            EXPECT_EQ(item.angles, (Vector3f{1, 2, 3})); // keeps turning from where it was
            // Equal seeds at the end show that the reset made as many draws as the model did.
            EXPECT_EQ(sharedRandom().seed(), model.seed());
        }
    }
}

TEST_F(FallingBlocksTest, PlacesSnapTowardsZeroAndKeepTheirRanges)
{
    UseTypes({1});
    FallingBlockPool falling(Set.byType(), Types, FallingMode, 60);
    FallingBlockPool field(Set.byType(), Types, BlockfieldMode, 60);
    for (const FallingBlock& item : falling.items) {
        EXPECT_TRUE(IsMultipleOf16(item.position.x) && IsMultipleOf16(item.position.y) &&
                    IsMultipleOf16(item.position.z));
        EXPECT_GE(item.position.x, -400);
        EXPECT_LE(item.position.x, 400);
        // The lowest y drawn is 200, which snaps down to 192.
        EXPECT_GE(item.position.y, 192);
        EXPECT_LE(item.position.y, 1000);
        EXPECT_GE(item.position.z, -336);
        EXPECT_LE(item.position.z, -80);
        EXPECT_GE(item.spin.y, -1.0f);
        EXPECT_LE(item.spin.y, 1.0f);
        EXPECT_EQ(item.spin.x, 0);
    }
    for (const FallingBlock& item : field.items) {
        EXPECT_EQ(item.position.z, -336); // -350 snapped towards zero
        // The limit is 32 inclusive although drawn places lie beyond it, since 33 snaps to 32.
        const bool outside = std::fabs(item.position.x) >= 32 || std::fabs(item.position.y) >= 32;
        EXPECT_TRUE(outside) << item.position.x << ", " << item.position.y;
        EXPECT_FLOAT_EQ(item.scale, 14.0f / 300.0f);
    }
}

TEST_F(FallingBlocksTest, ItemsThatLeaveTheViewAreResetAndSleep)
{
    UseTypes({1});
    // The times are the longest way divided by the speed, plus a margin: from 1000 down to -180 at
    // 60 units a second is about 19.7 s, and from -336 to 100 at 240 is about 1.8 s.
    struct Case {
        int mode;
        double secondsToLeave; // time after which every item woken at once has left
    } cases[] = {{FallingMode, (1000 + 180) / 60.0 + 0.1}, {BlockfieldMode, (100 + 336) / 240.0 + 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FallingBlockPool scene(Set.byType(), Types, static_cast<std::uint8_t>(c.mode), 60);
        scene.items[0].awake = true;
        // Copied before the item moves, because the reset on leaving gives it a new position.
        const Vector3f start = scene.items[0].position;
        scene.advance(0.0);
        EXPECT_TRUE(scene.items[0].awake);
        // Only item 0 moves: no wake step is due at a frame time of 0.
        double elapsed = 0;
        while (scene.items[0].awake && elapsed < c.secondsToLeave) {
            // Set again before each frame because advance counts its time on from here. It also
            // stops item 0 from being woken again after its reset.
            scene.wakeTime = -1e9; // keep the other items asleep
            scene.advance(0.05);
            elapsed += 0.05;
        }
        EXPECT_FALSE(scene.items[0].awake);
        // Leaving is only noticed at the end of a 0.05 s frame, so elapsed can run up to one frame
        // late; 0.06 allows for that and for rounding.
        if (c.mode == FallingMode)
            EXPECT_NEAR(elapsed, (start.y + 180) / 60.0, 0.06);
        else
            EXPECT_NEAR(elapsed, (100 - start.z) / 240.0, 0.06);
    }
}

TEST_F(FallingBlocksTest, BlockfieldItemsGrowAsTheyComeCloser)
{
    UseTypes({1});
    FallingBlockPool scene(Set.byType(), Types, BlockfieldMode, 60);
    FallingBlock& item = scene.items[0];
    item.awake = true;
    scene.wakeTime = -1e9;
    scene.advance(1.0);
    // z from -336 to -96: scale 0.25 - (100 + 96) * 0.25 / 450.
    EXPECT_FLOAT_EQ(item.position.z, -96);
    // About 0.141, up from the 14 / 300 or 0.047 given at the start.
    EXPECT_NEAR(item.scale, 0.25 - 196 * 0.25 / 450, 1e-6);
    // Turning: Spin per 1/60 s for a second.
    EXPECT_FLOAT_EQ(item.angles.y, item.spin.y * 60);
}

TEST_F(FallingBlocksTest, WithoutUsedTypesItemsHaveNoBlockButStillRun)
{
    Set.buildWith(Types, nullptr); // every type unused
    // A slow wake rate, so that items that left the view stay asleep a while.
    FallingBlockPool scene(Set.byType(), Types, FallingMode, 1);
    for (const FallingBlock& item : scene.items)
        EXPECT_EQ(item.block, nullptr);
    std::vector<Vector3f> start;
    for (const FallingBlock& item : scene.items)
        start.push_back(item.position);
    // Thirty seconds at two items a second wake about 60 of the 800. Even the highest start needs
    // under 20 s to leave, so the early ones are reset within the run.
    for (int frame = 0; frame < 30 * 60; ++frame)
        scene.advance(1.0 / 60.0);
    // A sleeping item never moves, so a sleeper somewhere new was reset.
    int resetAndAsleep = 0;
    for (std::size_t i = 0; i < scene.items.size(); ++i) {
        EXPECT_EQ(scene.items[i].block, nullptr);
        if (!scene.items[i].awake && !(scene.items[i].position == start[i]))
            ++resetAndAsleep;
    }
    EXPECT_GT(resetAndAsleep, 0);
    EXPECT_GT(AwakeCount(scene), 0);

    // No block set at all (nothing built) behaves the same.
    Set.free();
    Types[1].sides[0] = {0, 0};
    FallingBlockPool unbuilt(Set.byType(), Types, FallingMode, 60);
    EXPECT_EQ(unbuilt.pickBlock(), nullptr);
}
