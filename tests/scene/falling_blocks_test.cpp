#include <gtest/gtest.h>

#include <cmath>

#include "platform/random.h"
#include "scene/block.h"
#include "scene/block_set.h"
#include "scene/falling_blocks.h"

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
        ClearBlockTypes(Types);
        RandSeed(31337);
    }
    void TearDown() override
    {
        Set.free();
        ClearBlockTypes(Types);
    }

    BlockTypeTable Types{};
    BlockSet Set;

    void UseTypes(std::initializer_list<int> types)
    {
        for (int t : types)
            Types[t].Sides[2] = {1, 0};
        Set.buildWith(Types, nullptr);
    }

    static int AwakeCount(const TFallingBlocks& scene)
    {
        int n = 0;
        for (const TFallingBlock& item : scene.Items)
            n += item.Awake ? 1 : 0;
        return n;
    }
};

bool IsMultipleOf16(float v)
{
    return std::fmod(v, 16.0f) == 0.0f;
}

} // namespace

TEST_F(FallingBlocksTest, StartsWithEveryItemAsleepAndWakesTwoPerWakeStep)
{
    UseTypes({1, 2});
    TFallingBlocks scene(Set.byType(), Types, FallingMode, 60);
    ASSERT_EQ(scene.Items.size(), 800u);
    EXPECT_EQ(AwakeCount(scene), 0);

    scene.Advance(1.0 / 60.0);
    EXPECT_EQ(AwakeCount(scene), 2);
    for (int frame = 1; frame < 60; ++frame)
        scene.Advance(1.0 / 60.0);
    // Items only fall 60 units in that second, so none has left the view yet.
    EXPECT_EQ(AwakeCount(scene), 120);
}

TEST_F(FallingBlocksTest, AFrameWakesAtMostOneSecondsWorth)
{
    UseTypes({1});
    TFallingBlocks fresh(Set.byType(), Types, FallingMode, 60);
    fresh.Advance(3.0);
    EXPECT_EQ(AwakeCount(fresh), 120);
    EXPECT_NEAR(fresh.WakeTime, 0, 1e-9);
}

TEST_F(FallingBlocksTest, ZeroWakeRateWakesAsOnePerSecond)
{
    UseTypes({1});
    TFallingBlocks scene(Set.byType(), Types, FallingMode, 0);
    EXPECT_EQ(scene.WakeRate, 1);
    scene.Advance(0.5);
    EXPECT_EQ(AwakeCount(scene), 0);
    scene.Advance(0.5);
    EXPECT_EQ(AwakeCount(scene), 2);
}

TEST_F(FallingBlocksTest, WakeOneWakesExactlyOneAndNothingWhenAllAreAwake)
{
    UseTypes({1});
    TFallingBlocks scene(Set.byType(), Types, FallingMode, 60);
    scene.WakeOne();
    EXPECT_EQ(AwakeCount(scene), 1);

    for (TFallingBlock& item : scene.Items)
        item.Awake = true;
    const std::uint32_t seed = SharedRandom().GetSeed();
    scene.WakeOne();
    EXPECT_EQ(SharedRandom().GetSeed(), seed); // returned without drawing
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
        TFallingBlocks scene(Set.byType(), Types, static_cast<std::uint8_t>(c.mode), 60);
        for (int trial = 0; trial < 50; ++trial) {
            const std::uint32_t seed = 1000 + trial;
            RandSeed(seed);
            TRandomGenerator model(seed);
            // Block: types drawn until the used one comes up.
            while (model.Next(255) + 1 != 3) {
            }
            const int r = model.Next(220);
            const int depth = r <= 2 ? 195 : (r >= 11 && r <= 30) ? 120 : (r >= 31 && r <= 60) ? 75 : 0;
            int x, y, z;
            if (c.mode == BlockfieldMode) {
                do {
                    x = model.Next(401) - 200;
                    y = model.Next(401) - 200;
                    z = -350;
                } while (x >= -32 && x <= 32 && y >= -32 && y <= 32);
            } else {
                x = model.Next(801) - 400;
                y = model.Next(801) + 200;
                z = model.Next(76) + depth - 350;
            }
            const float s1 = (model.Next(21) - 10) / 10.0f;
            const float s2 = (model.Next(21) - 10) / 10.0f;

            scene.Items[5].Angles = {1, 2, 3};
            scene.Items[5].Awake = true;
            scene.ResetItem(5);
            const TFallingBlock& item = scene.Items[5];
            EXPECT_EQ(item.Block, Set.byType()[3]);
            EXPECT_EQ(item.Position, (TVector3f{float(x / 16 * 16), float(y / 16 * 16), float(z / 16 * 16)}));
            EXPECT_FLOAT_EQ(item.Scale, (z / 16 * 16 + 350) / 300.0f);
            EXPECT_FALSE(item.Awake);
            EXPECT_EQ(item.Spin, (TVector3f{0, s1, s2}));
            EXPECT_EQ(item.Angles, (TVector3f{1, 2, 3})); // keeps turning from where it was
            EXPECT_EQ(SharedRandom().GetSeed(), model.GetSeed());
        }
    }
}

TEST_F(FallingBlocksTest, PlacesSnapTowardsZeroAndKeepTheirRanges)
{
    UseTypes({1});
    TFallingBlocks falling(Set.byType(), Types, FallingMode, 60);
    TFallingBlocks field(Set.byType(), Types, BlockfieldMode, 60);
    for (const TFallingBlock& item : falling.Items) {
        EXPECT_TRUE(IsMultipleOf16(item.Position.X) && IsMultipleOf16(item.Position.Y) &&
                    IsMultipleOf16(item.Position.Z));
        EXPECT_GE(item.Position.X, -400);
        EXPECT_LE(item.Position.X, 400);
        EXPECT_GE(item.Position.Y, 192);
        EXPECT_LE(item.Position.Y, 1000);
        EXPECT_GE(item.Position.Z, -336);
        EXPECT_LE(item.Position.Z, -80);
        EXPECT_GE(item.Spin.Y, -1.0f);
        EXPECT_LE(item.Spin.Y, 1.0f);
        EXPECT_EQ(item.Spin.X, 0);
    }
    for (const TFallingBlock& item : field.Items) {
        EXPECT_EQ(item.Position.Z, -336); // -350 snapped towards zero
        const bool outside = std::fabs(item.Position.X) >= 32 || std::fabs(item.Position.Y) >= 32;
        EXPECT_TRUE(outside) << item.Position.X << ", " << item.Position.Y;
        EXPECT_FLOAT_EQ(item.Scale, 14.0f / 300.0f);
    }
}

TEST_F(FallingBlocksTest, ItemsThatLeaveTheViewAreResetAndSleep)
{
    UseTypes({1});
    struct Case {
        int mode;
        double secondsToLeave; // time after which every item woken at once has left
    } cases[] = {{FallingMode, (1000 + 180) / 60.0 + 0.1}, {BlockfieldMode, (100 + 336) / 240.0 + 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TFallingBlocks scene(Set.byType(), Types, static_cast<std::uint8_t>(c.mode), 60);
        scene.Items[0].Awake = true;
        const TVector3f start = scene.Items[0].Position;
        scene.Advance(0.0);
        EXPECT_TRUE(scene.Items[0].Awake);
        // Only item 0 moves: no wake step is due at a frame time of 0.
        double elapsed = 0;
        while (scene.Items[0].Awake && elapsed < c.secondsToLeave) {
            scene.WakeTime = -1e9; // keep the other items asleep
            scene.Advance(0.05);
            elapsed += 0.05;
        }
        EXPECT_FALSE(scene.Items[0].Awake);
        if (c.mode == FallingMode)
            EXPECT_NEAR(elapsed, (start.Y + 180) / 60.0, 0.06);
        else
            EXPECT_NEAR(elapsed, (100 - start.Z) / 240.0, 0.06);
    }
}

TEST_F(FallingBlocksTest, BlockfieldItemsGrowAsTheyComeCloser)
{
    UseTypes({1});
    TFallingBlocks scene(Set.byType(), Types, BlockfieldMode, 60);
    TFallingBlock& item = scene.Items[0];
    item.Awake = true;
    scene.WakeTime = -1e9;
    scene.Advance(1.0);
    // z from -336 to -96: scale 0.25 - (100 + 96) * 0.25 / 450.
    EXPECT_FLOAT_EQ(item.Position.Z, -96);
    EXPECT_NEAR(item.Scale, 0.25 - 196 * 0.25 / 450, 1e-6);
    // Turning: Spin per 1/60 s for a second.
    EXPECT_FLOAT_EQ(item.Angles.Y, item.Spin.Y * 60);
}

TEST_F(FallingBlocksTest, WithoutUsedTypesItemsHaveNoBlockButStillRun)
{
    Set.buildWith(Types, nullptr); // every type unused
    // A slow wake rate, so that items that left the view stay asleep a while.
    TFallingBlocks scene(Set.byType(), Types, FallingMode, 1);
    for (const TFallingBlock& item : scene.Items)
        EXPECT_EQ(item.Block, nullptr);
    std::vector<TVector3f> start;
    for (const TFallingBlock& item : scene.Items)
        start.push_back(item.Position);
    for (int frame = 0; frame < 30 * 60; ++frame)
        scene.Advance(1.0 / 60.0);
    // A sleeping item never moves, so a sleeper somewhere new was reset.
    int resetAndAsleep = 0;
    for (std::size_t i = 0; i < scene.Items.size(); ++i) {
        EXPECT_EQ(scene.Items[i].Block, nullptr);
        if (!scene.Items[i].Awake && !(scene.Items[i].Position == start[i]))
            ++resetAndAsleep;
    }
    EXPECT_GT(resetAndAsleep, 0);
    EXPECT_GT(AwakeCount(scene), 0);

    // No block set at all (nothing built) behaves the same.
    Set.free();
    Types[1].Sides[0] = {0, 0};
    TFallingBlocks unbuilt(Set.byType(), Types, FallingMode, 60);
    EXPECT_EQ(unbuilt.PickBlock(), nullptr);
}
