/*
 * Feeds face and corner numbers to CubeCorner and CubeTexCoord and compares the results with
 * hand-written values and with vector arithmetic. The order of a face's corners matters: the
 * winding test walks corners 0, 1, 2 in turn, and the texture test ties each corner number to one
 * UV pair shared by all six faces. Numbers out of range must yield zero.
 */
#include <gtest/gtest.h>

#include "scene/cube_stuff.h"

namespace
{

TVector3f Sub(const TVector3f& a, const TVector3f& b)
{
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
TVector3f Cross(const TVector3f& a, const TVector3f& b)
{
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
float Dot(const TVector3f& a, const TVector3f& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

// With sides of length 1 the corners lie at plus or minus 0.5, so adding 0.5 to a coordinate gives
// a texture value of 0 or 1.
const TVector3f Unit{1, 1, 1};

// The outward direction of each face, by face number.
const TVector3f Outward[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

} // namespace

TEST(CubeStuff, CornersScaleBySizeComponentByComponent)
{
    const TVector3f size{16, 8, 4};
    struct Case {
        int face, corner;
        TVector3f expected;
    } cases[] = {
        {0, 0, {-8, -4, -2}}, {0, 2, {8, 4, -2}}, {1, 0, {8, -4, 2}}, {2, 1, {-8, 4, 2}},
        {3, 3, {-8, -4, -2}}, {4, 1, {-8, 4, 2}}, {5, 3, {8, -4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << c.face << " corner " << c.corner);
        EXPECT_EQ(CubeCorner(c.face, c.corner, size), c.expected);
    }
}

TEST(CubeStuff, EveryFaceLiesInItsPlaneAndIsWoundCounterClockwiseFromOutside)
{
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(Dot(CubeCorner(f, k, Unit), Outward[f]), 0.5f);
        // Counter-clockwise seen from outside: the right-hand normal points out.
        const TVector3f c0 = CubeCorner(f, 0, Unit), c1 = CubeCorner(f, 1, Unit), c2 = CubeCorner(f, 2, Unit);
        const TVector3f normal = Cross(Sub(c1, c0), Sub(c2, c1));
        // Only the sign counts: walking the corners the other way round would flip the normal and
        // make this negative.
        EXPECT_GT(Dot(normal, Outward[f]), 0);
    }
}

TEST(CubeStuff, TextureRunsUpAndLeftToRightSeenFromOutside)
{
    // v grows with height on the upright faces, and u grows towards the
    // viewer's right: along up x outward, which is the right-hand direction.
    const TVector3f up{0, 1, 0};
    for (int f : {0, 1, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        // For face 5 this is (0, 0, -1), so u rises as z falls: z = -0.5 gives u = 1.
        const TVector3f right = Cross(up, Outward[f]);
        for (int k = 0; k < 4; ++k) {
            const TVector3f p = CubeCorner(f, k, Unit);
            EXPECT_FLOAT_EQ(CubeTexCoord(f, k, 1), p.Y + 0.5f);
            EXPECT_FLOAT_EQ(CubeTexCoord(f, k, 0), Dot(p, right) + 0.5f);
        }
    }
    const float expectedUV[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    // This pass also covers faces 2 and 3, which have no right direction in the loop above.
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(CubeTexCoord(f, k, 0), expectedUV[k][0]);
            EXPECT_EQ(CubeTexCoord(f, k, 1), expectedUV[k][1]);
        }
}

TEST(CubeStuff, NumbersOutOfRangeGiveZero)
{
    EXPECT_EQ(CubeCorner(6, 0, Unit), ZeroVector3f);
    EXPECT_EQ(CubeCorner(-1, 0, Unit), ZeroVector3f);
    EXPECT_EQ(CubeCorner(0, 4, Unit), ZeroVector3f);
    EXPECT_EQ(CubeTexCoord(0, 0, 2), 0.0f);
    EXPECT_EQ(CubeTexCoord(0, 5, 0), 0.0f);
}
