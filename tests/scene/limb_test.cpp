/*
 * Checks how a limb swings between two limits on each axis, and how a box limb lays out, textures
 * and shifts its faces. The swing tests call swingAxis directly or move a clock by hand and pass
 * the resulting frame time to animateBy, which leaves the rotation and heading that the next frame
 * starts from. The box tests compare faces with cubeCorner and then change them through setSide
 * and setPivot. The last test follows a skin's reference count: a limb takes over one reference
 * from its caller and gives it back when destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "render/frame_clock.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "scene/cube_geometry.h"
#include "scene/limb.h"

using namespace lumbra;

namespace
{

// A frame clock whose clock the test moves by hand: 1024 counts
// a second, so frame times of a few counts are exact binary fractions.
class DrivenTimer
{
public:
    // The time source captures this and reads Count when called, so changing Count is all it takes
    // to pass time. The clamp is on because the tests with long frames rely on them being cut to
    // one second.
    DrivenTimer() : Timer(TimerSource{[this] { return Count; }, 1024}) { Timer.clampFrameTime = true; }
    // The lambda held by Timer points at this object's Count, so a copied timer would keep reading
    // the clock of the object it came from.
    DrivenTimer(const DrivenTimer&) = delete;
    DrivenTimer& operator=(const DrivenTimer&) = delete;

    // One frame of the given length in clock counts (1/1024 s).
    void Frame(std::int64_t counts)
    {
        // Count has to move before tick, which measures the frame up to the clock's present value.
        Count += counts;
        Timer.tick();
    }
    // Seconds of the last frame, as a limb is animated by.
    double FrameTime() const { return static_cast<double>(Timer.frameTime); }

private:
    // Declared before Timer because members are initialised in declaration order, so the clock
    // already holds 0 when the timer is built around it.
    std::int64_t Count = 0;
    FrameClock Timer;
};

// One row of the swing table: the state going in, then the rotation and heading wanted after a
// single step. Rows are filled by position, so the fields must keep this order.
struct SwingCase {
    const char* What;
    float Rotation;
    bool TowardsA;
    std::int32_t LimitA, LimitB;
    float Speed;
    double FrameTime;
    float WantRotation;
    bool WantTowardsA;
};

} // namespace

TEST(LimbSwing, OneAxisStepsTowardsItsLimitAndTurnsExactlyThere)
{
    // A step is 60 * Speed * FrameTime degrees, so speed 5 for 0.1 s gives 30. From 80 that would
    // reach 110, so the axis is held at 90 and turns; from 150 it comes down to 120 and keeps its
    // heading. The rest of a step cut short is dropped, not spent on the way back.
    const SwingCase cases[] = {
        {"axis without limits never moves", 10, true, 0, 0, 100, 1.0, 10, true},
        {"axis without limits keeps its heading", 0, false, 0, 0, 5, 0.5, 0, false},
        {"moves towards A at 60 x speed per second", 0, true, 90, -90, 5, 0.1, 30, true},
        {"moves towards B when not heading for A", 0, false, 90, -90, 5, 0.1, -30, false},
        {"step that would pass the limit stops on it and turns", 80, true, 90, -90, 5, 0.1, 90, false},
        {"step that exactly reaches the limit turns", 60, true, 90, -90, 5, 0.1, 90, false},
        {"whole second from the middle stops on the limit", 0, true, -90, 90, 5, 1.0, -90, false},
        {"already on the limit turns without moving", 90, true, 90, -90, 5, 0.0, 90, false},
        {"no frame time, away from the limit: stays", 45, true, 90, -90, 5, 0.0, 45, true},
        {"starting outside the range first moves to the limit", 150, true, 90, -90, 5, 0.1, 120, true},
        {"outside the range, the last step lands on the limit", 110, true, 90, -90, 5, 0.1, 90, false},
        {"negative speed does not push away", 0, true, 90, -90, -5, 0.1, 0, true},
        {"one limit zero still swings", 0, true, 0, 20, 1, 0.1, 0, false},
    };
    for (const SwingCase& c : cases) {
        // swingAxis changes rotation and heading in place, so it works on copies of the constant
        // row.
        float rotation = c.Rotation;
        bool towardsA = c.TowardsA;
        swingAxis(rotation, towardsA, c.LimitA, c.LimitB, c.Speed, c.FrameTime);
        EXPECT_FLOAT_EQ(rotation, c.WantRotation) << c.What;
        EXPECT_EQ(towardsA, c.WantTowardsA) << c.What;
    }
}

TEST(LimbSwing, TriangleWaveDrivenByTheFrameTimer)
{
    DrivenTimer timer;
    Limb limb(nullptr, vector3f(4, 12, 4), 1);
    // Limit A is the lower one here: A and B name directions, not minimum and maximum. A new limb
    // heads for A, so the wave starts downwards.
    limb.rotLimitA = vector3i(-90, 0, 0);
    limb.rotLimitB = vector3i(90, 0, 0);
    limb.rotSpeed = vector3f(5, 1, 1);

    // 16 counts = 1/64 s: 300 degrees a second gives 4.6875 degrees a frame.
    std::vector<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        timer.Frame(16);
        limb.animateBy(timer.FrameTime());
        seen.push_back(limb.rotation.x);
        EXPECT_EQ(limb.rotation.y, 0) << "axis without limits, frame " << frame;
        EXPECT_EQ(limb.rotation.z, 0) << "axis without limits, frame " << frame;
    }
    // 90 / 4.6875 = 19.2, so 19 full steps reach -89.0625 and the 20th is cut short at the limit.
    EXPECT_FLOAT_EQ(seen[0], -4.6875f);
    EXPECT_FLOAT_EQ(seen[18], -89.0625f);
    EXPECT_EQ(seen[19], -90.0f) << "lands exactly on limit A";
    EXPECT_FLOAT_EQ(seen[20], -85.3125f) << "and heads back";
    // From -90 to +90 is 180 / 4.6875 = 38.4 frames: the 39th lands on B.
    EXPECT_FLOAT_EQ(seen[57], 88.125f);
    EXPECT_EQ(seen[58], 90.0f) << "lands exactly on limit B";
    EXPECT_FLOAT_EQ(seen[59], 85.3125f);
}

TEST(LimbSwing, NeverLeavesItsRangeWhateverTheFrameTimes)
{
    DrivenTimer timer;
    Limb limb(nullptr, vector3f(4, 12, 4), 1);
    limb.rotLimitA = vector3i(90, 45, 20);
    limb.rotLimitB = vector3i(-90, -45, 0);
    // These speeds give 300, 15 and 30 degrees a second, so the three axes reach their limits at
    // different times.
    limb.rotSpeed = vector3f(5, 0.25f, 0.5f);
    seedRandom(1234);
    int turnsOnA = 0, turnsOnB = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        // Has to be read before animateBy, which may flip it; the old heading tells which limit
        // the turn belongs to.
        const bool headedForA = limb.rotTowardsA[0];
        // Up to 2 s, which the clamp cuts to 1 s.
        timer.Frame(randomBelow(2048) + 1);
        limb.animateBy(timer.FrameTime());
        ASSERT_GE(limb.rotation.x, -90.0f);
        ASSERT_LE(limb.rotation.x, 90.0f);
        ASSERT_GE(limb.rotation.y, -45.0f);
        ASSERT_LE(limb.rotation.y, 45.0f);
        ASSERT_GE(limb.rotation.z, 0.0f);
        ASSERT_LE(limb.rotation.z, 20.0f);
        if (limb.rotTowardsA[0] != headedForA) {
            // It only ever turns standing exactly on the limit it headed for.
            ASSERT_EQ(limb.rotation.x, headedForA ? 90.0f : -90.0f) << "frame " << frame;
            ++(headedForA ? turnsOnA : turnsOnB);
        }
    }
    // The range checks alone would also pass for a limb that never moved, so both limits must have
    // been reached repeatedly.
    EXPECT_GT(turnsOnA, 10);
    EXPECT_GT(turnsOnB, 10);
}

TEST(LimbSwing, LongFrameStopsOnTheTargetAndTheNextFrameMovesBack)
{
    DrivenTimer timer;
    Limb limb(nullptr, vector3f(4, 12, 4), 1);
    limb.rotLimitA = vector3i(20, 0, 0);
    limb.rotLimitB = vector3i(-20, 0, 0);
    limb.rotSpeed = vector3f(1.4f, 0, 0);
    timer.Frame(5 * 1024); // clamped to 1 s: 84 degrees would pass 20
    limb.animateBy(timer.FrameTime());
    EXPECT_EQ(limb.rotation.x, 20.0f);
    EXPECT_FALSE(limb.rotTowardsA[0]);
    timer.Frame(64); // 1/16 s: 5.25 degrees back
    limb.animateBy(timer.FrameTime());
    EXPECT_FLOAT_EQ(limb.rotation.x, 14.75f);
    EXPECT_FALSE(limb.rotTowardsA[0]);
}

TEST(Limb, StartsAtRestWithoutFaces)
{
    Limb limb(nullptr, vector3f(4, 12, 4), 0);
    EXPECT_EQ(limb.size, vector3f(4, 12, 4));
    EXPECT_EQ(limb.position, kZeroVector3f);
    EXPECT_EQ(limb.rotation, kZeroVector3f);
    EXPECT_EQ(limb.pivot, kZeroVector3f);
    EXPECT_EQ(limb.rotLimitA, vector3i(0, 0, 0));
    EXPECT_EQ(limb.rotLimitB, vector3i(0, 0, 0));
    EXPECT_EQ(limb.rotSpeed, vector3f(1, 1, 1));
    EXPECT_EQ(limb.rotTowardsA, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(limb.name, "Untitled");
    EXPECT_EQ(limb.scale, 1) << "scale 0 is raised to 1";
    EXPECT_TRUE(limb.faces.empty());
    // No faces to set: must not touch memory it does not have.
    limb.setSide(0, vector2i(0, 0), vector2i(8, 8), vector3f(1, 0, 0));
    EXPECT_TRUE(limb.faces.empty());
}

TEST(LimbCube, HasTheBoxFacesOfItsSizeInWhite)
{
    const Vector3f size = vector3f(4, 6, 4);
    BoxLimb limb(nullptr, size, 1);
    ASSERT_EQ(limb.faces.size(), 6u);
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = limb.faces[f][k];
            EXPECT_EQ(v.position, cubeCorner(f, k, size)) << f << "/" << k;
            EXPECT_EQ(v.colour, vector3f(1, 1, 1));
            EXPECT_EQ(v.uv, vector2f(0, 0));
        }
}

TEST(LimbCube, SetSideIgnoresFacesOutsideTheBox)
{
    TextureRegistry registry;
    Texture* skin = registry.acquire("mob/char.png");
    skin->width = 64;
    skin->height = 32;
    BoxLimb limb(skin, vector3f(8, 8, 8), 1);
    // A full copy, taken before the ignored calls, so that any stray write to a texture coordinate
    // or colour shows up.
    const std::vector<QuadFace> before = limb.faces;
    for (int face : {-1, 6, 7, 255})
        limb.setSide(face, vector2i(8, 16), vector2i(8, 8), vector3f(1, 0, 0));
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(limb.faces[f][k].uv, before[f][k].uv);
            EXPECT_EQ(limb.faces[f][k].colour, before[f][k].colour);
        }

    // Face 1 takes the rectangle, shrunk by 0.025 texel on each edge.
    limb.setSide(1, vector2i(8, 16), vector2i(8, 8), vector3f(0.5f, 0.25f, 1));
    // The rectangle spans x 8 to 16 and y 16 to 24. Shrinking gives 8.025 to 15.975 and 16.025 to
    // 23.975, divided by the skin's width 64 and height 32. The corners start on the right edge at
    // the smaller y.
    const Vector2f want[4] = {{15.975f / 64, 16.025f / 32},
                               {15.975f / 64, 23.975f / 32},
                               {8.025f / 64, 23.975f / 32},
                               {8.025f / 64, 16.025f / 32}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(limb.faces[1][k].uv.x, want[k].x) << k;
        EXPECT_FLOAT_EQ(limb.faces[1][k].uv.y, want[k].y) << k;
        EXPECT_EQ(limb.faces[1][k].colour, vector3f(0.5f, 0.25f, 1));
    }
    EXPECT_EQ(limb.faces[0][0].uv, vector2f(0, 0)) << "other faces untouched";
}

TEST(LimbCube, PivotMakesVerticesRelativeToItEachCall)
{
    const Vector3f size = vector3f(4, 12, 4);
    BoxLimb limb(nullptr, size, 1);
    limb.setPivot(vector3f(0, 4, 1));
    EXPECT_EQ(limb.pivot, vector3f(0, 4, 1));
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(limb.faces[f][k].position, subtractVector(cubeCorner(f, k, size), vector3f(0, 4, 1)));
    // setPivot subtracts from the vertices as they stand and does not rebuild them from the size,
    // so repeating the call shifts them again, by (0, 8, 2) in total.
    limb.setPivot(vector3f(0, 4, 1));
    EXPECT_EQ(limb.faces[2][1].position, subtractVector(cubeCorner(2, 1, size), vector3f(0, 8, 2)));
}

TEST(Limb, GivesItsSkinReferenceBackWhenFreed)
{
    TextureRegistry registry;
    Texture* skin = registry.acquire("mob/zombie.png");
    registry.acquire("mob/zombie.png"); // the limb's own reference
    ASSERT_EQ(registry.entry(skin->index).refCount, 2);
    {
        // The limb adds no reference of its own. Leaving this block destroys it and drops the
        // count from 2 to 1, which keeps the texture registered.
        BoxLimb limb(skin, vector3f(8, 8, 8), 1);
    }
    EXPECT_EQ(registry.entry(skin->index).refCount, 1);
    EXPECT_EQ(registry.entry(skin->index).texture, skin);
}
