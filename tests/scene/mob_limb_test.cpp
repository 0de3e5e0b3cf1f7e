/*
 * Tests the swinging of limbs and the faces of box limbs. Time flows from a hand-moved clock
 * through the frame timer into AnimateBy, which steps each axis towards one of its two limits and
 * turns it round there; SwingAxis is also tested alone, from a table. For the box, CubeCorner
 * supplies the expected corners, while SetSide and SetPivot alter the stored faces. Limbs built
 * with a skin take over a reference that the caller has already counted, so the texture system
 * must outlive them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/random.h"
#include "render/soft_timer.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "scene/cube_stuff.h"
#include "scene/limb.h"

namespace
{

// A frame clock whose clock the test moves by hand: 1024 counts
// a second, so frame times of a few counts are exact binary fractions.
class DrivenTimer
{
public:
    // Timer asks the lambda for the time, and the lambda reads Count through this. With the clamp
    // on, a frame of 5 * 1024 counts is reported as 1 s instead of 5.
    DrivenTimer() : Timer(TTimerClock{[this] { return Count; }, 1024}) { Timer.ClampFrameTime = true; }
    // Copying is ruled out because the captured this would still refer to the source object,
    // leaving the copy's own Count without effect.
    DrivenTimer(const DrivenTimer&) = delete;
    DrivenTimer& operator=(const DrivenTimer&) = delete;

    // One frame of the given length in clock counts (1/1024 s).
    void Frame(std::int64_t counts)
    {
        // The clock is advanced first so that Update sees the new time; the other way round, each
        // frame would report the length of the one before.
        Count += counts;
        Timer.Update();
    }
    // Seconds of the last frame, as a limb is animated by.
    double FrameTime() const { return static_cast<double>(Timer.FrameTime); }

private:
    // Must stay above Timer: initialisation follows declaration order, and the timer's clock reads
    // this value.
    std::int64_t Count = 0;
    TSOFT_Timer Timer;
};

// Input and expected outcome of one SwingAxis call. What is printed when a check fails, to tell
// the rows apart.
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
    // The step is 60 * Speed * FrameTime degrees, and reaching the target counts as arriving: from
    // 60, a step of 30 lands on 90 and turns at once. An axis with both limits 0 is switched off,
    // but a single 0 is a real limit, as in the last row, where the axis already stands on A and
    // only turns.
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
        float rotation = c.Rotation;
        bool towardsA = c.TowardsA;
        SwingAxis(rotation, towardsA, c.LimitA, c.LimitB, c.Speed, c.FrameTime);
        // Compared with a small tolerance, since 0.1 has no exact binary form and the step is
        // therefore rounded.
        EXPECT_FLOAT_EQ(rotation, c.WantRotation) << c.What;
        EXPECT_EQ(towardsA, c.WantTowardsA) << c.What;
    }
}

TEST(LimbSwing, TriangleWaveDrivenByTheFrameTimer)
{
    DrivenTimer timer;
    TMC_Limb limb(nullptr, Vector3f(4, 12, 4), 1);
    limb.RotLimitA = Vector3i(-90, 0, 0);
    limb.RotLimitB = Vector3i(90, 0, 0);
    // Y and Z get a speed but no limits, which shows that speed alone does not move an axis.
    limb.RotSpeed = Vector3f(5, 1, 1);

    // 16 counts = 1/64 s: 300 degrees a second gives 4.6875 degrees a frame.
    std::vector<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        timer.Frame(16);
        limb.AnimateBy(timer.FrameTime());
        seen.push_back(limb.Rotation.X);
        EXPECT_EQ(limb.Rotation.Y, 0) << "axis without limits, frame " << frame;
        EXPECT_EQ(limb.Rotation.Z, 0) << "axis without limits, frame " << frame;
    }
    EXPECT_FLOAT_EQ(seen[0], -4.6875f);
    EXPECT_FLOAT_EQ(seen[18], -89.0625f);
    // An exact comparison works here because the limit itself is stored on arrival, not a sum of
    // steps. The next frame then takes a full step back, to -85.3125.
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
    TMC_Limb limb(nullptr, Vector3f(4, 12, 4), 1);
    limb.RotLimitA = Vector3i(90, 45, 20);
    limb.RotLimitB = Vector3i(-90, -45, 0);
    limb.RotSpeed = Vector3f(5, 0.25f, 0.5f);
    // A fixed seed makes the frame lengths the same in every run, so a failing frame number can be
    // reproduced.
    RandSeed(1234);
    int turnsOnA = 0, turnsOnB = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        const bool headedForA = limb.RotTowardsA[0];
        // Up to 2 s, which the clamp cuts to 1 s.
        timer.Frame(Random(2048) + 1);
        limb.AnimateBy(timer.FrameTime());
        ASSERT_GE(limb.Rotation.X, -90.0f);
        ASSERT_LE(limb.Rotation.X, 90.0f);
        ASSERT_GE(limb.Rotation.Y, -45.0f);
        ASSERT_LE(limb.Rotation.Y, 45.0f);
        ASSERT_GE(limb.Rotation.Z, 0.0f);
        ASSERT_LE(limb.Rotation.Z, 20.0f);
        // One comparison per frame is enough, as an axis stops at the limit it reaches and so
        // turns at most once in a frame.
        if (limb.RotTowardsA[0] != headedForA) {
            // It only ever turns standing exactly on the limit it headed for.
            ASSERT_EQ(limb.Rotation.X, headedForA ? 90.0f : -90.0f) << "frame " << frame;
            ++(headedForA ? turnsOnA : turnsOnB);
        }
    }
    EXPECT_GT(turnsOnA, 10);
    EXPECT_GT(turnsOnB, 10);
}

TEST(LimbSwing, LongFrameStopsOnTheTargetAndTheNextFrameMovesBack)
{
    DrivenTimer timer;
    TMC_Limb limb(nullptr, Vector3f(4, 12, 4), 1);
    limb.RotLimitA = Vector3i(20, 0, 0);
    limb.RotLimitB = Vector3i(-20, 0, 0);
    // 1.4 * 60 is 84 degrees a second. The 64 degrees left over after reaching 20 are lost, so the
    // following frame starts from exactly 20.
    limb.RotSpeed = Vector3f(1.4f, 0, 0);
    timer.Frame(5 * 1024); // clamped to 1 s: 84 degrees would pass 20
    limb.AnimateBy(timer.FrameTime());
    EXPECT_EQ(limb.Rotation.X, 20.0f);
    EXPECT_FALSE(limb.RotTowardsA[0]);
    timer.Frame(64); // 1/16 s: 5.25 degrees back
    limb.AnimateBy(timer.FrameTime());
    EXPECT_FLOAT_EQ(limb.Rotation.X, 14.75f);
    EXPECT_FALSE(limb.RotTowardsA[0]);
}

TEST(Limb, StartsAtRestWithoutFaces)
{
    // A null skin is allowed, and the plain limb has no faces; the box limb is the one that fills
    // them.
    TMC_Limb limb(nullptr, Vector3f(4, 12, 4), 0);
    EXPECT_EQ(limb.Size, Vector3f(4, 12, 4));
    EXPECT_EQ(limb.Position, ZeroVector3f);
    EXPECT_EQ(limb.Rotation, ZeroVector3f);
    EXPECT_EQ(limb.Pivot, ZeroVector3f);
    EXPECT_EQ(limb.RotLimitA, Vector3i(0, 0, 0));
    EXPECT_EQ(limb.RotLimitB, Vector3i(0, 0, 0));
    EXPECT_EQ(limb.RotSpeed, Vector3f(1, 1, 1));
    EXPECT_EQ(limb.RotTowardsA, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(limb.Name, "Untitled");
    EXPECT_EQ(limb.Scale, 1) << "scale 0 is raised to 1";
    EXPECT_TRUE(limb.Faces.empty());
    // No faces to set: must not touch memory it does not have.
    limb.SetSide(0, Vector2i(0, 0), Vector2i(8, 8), Vector3f(1, 0, 0));
    EXPECT_TRUE(limb.Faces.empty());
}

TEST(LimbCube, HasTheBoxFacesOfItsSizeInWhite)
{
    const TVector3f size = Vector3f(4, 6, 4);
    TMC_Limb_Cube limb(nullptr, size, 1);
    ASSERT_EQ(limb.Faces.size(), 6u);
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            const TMC_Vertex& v = limb.Faces[f][k];
            EXPECT_EQ(v.Position, CubeCorner(f, k, size)) << f << "/" << k;
            EXPECT_EQ(v.Colour, Vector3f(1, 1, 1));
            EXPECT_EQ(v.UV, Vector2f(0, 0));
        }
}

TEST(LimbCube, SetSideIgnoresFacesOutsideTheBox)
{
    TOGL_TextureSystem registry;
    TOGL_Texture* skin = registry.AddTexture("mob/char.png");
    // The size is set by hand because SetSide divides texel positions by it to get texture
    // coordinates.
    skin->Width = 64;
    skin->Height = 32;
    TMC_Limb_Cube limb(skin, Vector3f(8, 8, 8), 1);
    const std::vector<TMC_Face> before = limb.Faces;
    // Valid faces are 0 to 5, so these values lie just below, just above and far beyond the range.
    for (int face : {-1, 6, 7, 255})
        limb.SetSide(face, Vector2i(8, 16), Vector2i(8, 8), Vector3f(1, 0, 0));
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(limb.Faces[f][k].UV, before[f][k].UV);
            EXPECT_EQ(limb.Faces[f][k].Colour, before[f][k].Colour);
        }

    // Face 1 takes the rectangle, shrunk by 0.025 texel on each edge.
    limb.SetSide(1, Vector2i(8, 16), Vector2i(8, 8), Vector3f(0.5f, 0.25f, 1));
    const TVector2f want[4] = {{15.975f / 64, 16.025f / 32},
                               {15.975f / 64, 23.975f / 32},
                               {8.025f / 64, 23.975f / 32},
                               {8.025f / 64, 16.025f / 32}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(limb.Faces[1][k].UV.X, want[k].X) << k;
        EXPECT_FLOAT_EQ(limb.Faces[1][k].UV.Y, want[k].Y) << k;
        EXPECT_EQ(limb.Faces[1][k].Colour, Vector3f(0.5f, 0.25f, 1));
    }
    EXPECT_EQ(limb.Faces[0][0].UV, Vector2f(0, 0)) << "other faces untouched";
}

TEST(LimbCube, PivotMakesVerticesRelativeToItEachCall)
{
    const TVector3f size = Vector3f(4, 12, 4);
    TMC_Limb_Cube limb(nullptr, size, 1);
    limb.SetPivot(Vector3f(0, 4, 1));
    // Pivot holds the value passed in, while the vertices carry the shift itself.
    EXPECT_EQ(limb.Pivot, Vector3f(0, 4, 1));
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(limb.Faces[f][k].Position, SubtractVector(CubeCorner(f, k, size), Vector3f(0, 4, 1)));
    limb.SetPivot(Vector3f(0, 4, 1));
    EXPECT_EQ(limb.Faces[2][1].Position, SubtractVector(CubeCorner(2, 1, size), Vector3f(0, 8, 2)));
}

TEST(Limb, GivesItsSkinReferenceBackWhenFreed)
{
    TOGL_TextureSystem registry;
    TOGL_Texture* skin = registry.AddTexture("mob/zombie.png");
    // Adding the same name again returns to the existing entry and raises its count to 2, one for
    // the test and one for the limb to give back.
    registry.AddTexture("mob/zombie.png"); // the limb's own reference
    ASSERT_EQ(registry.GetItem(skin->Index).RefCount, 2);
    {
        TMC_Limb_Cube limb(skin, Vector3f(8, 8, 8), 1);
    }
    EXPECT_EQ(registry.GetItem(skin->Index).RefCount, 1);
    // The test's own reference is still counted, so the entry must keep the same texture after the
    // limb is gone.
    EXPECT_EQ(registry.GetItem(skin->Index).Texture, skin);
}
