/*
 * Checks cube corner positions and texture coordinates against fixed tables and against geometric
 * rules. Sub, Cross and Dot do the vector work, and Outward gives a reference direction for face
 * numbers 0 to 5. The unit-cube tests compare what cubeCorner returns with Outward, so the
 * expected directions don't come from the code under test.
 */
#include <gtest/gtest.h>

#include "scene/cube_geometry.h"

using namespace lumbra;

namespace
{

Vector3f Sub(const Vector3f& a, const Vector3f& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vector3f& a, const Vector3f& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

const Vector3f Unit{1, 1, 1};

// The outward direction of each face, by face number.
const Vector3f Outward[6] = {{0, 0, -1}, {0, 0, 1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};

} // namespace

TEST(CubeGeometry, CornersScaleBySizeComponentByComponent)
{
    // Three different side lengths make a swapped axis show up. Corners sit at plus or minus half
    // of each, so 16, 8, 4 gives 8, 4, 2.
    const Vector3f size{16, 8, 4};
    struct Case {
        int face, corner;
        Vector3f expected;
    } cases[] = {
        {0, 0, {-8, -4, -2}}, {0, 2, {8, 4, -2}}, {1, 0, {8, -4, 2}}, {2, 1, {-8, 4, 2}},
        {3, 3, {-8, -4, -2}}, {4, 1, {-8, 4, 2}}, {5, 3, {8, -4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "face " << c.face << " corner " << c.corner);
        EXPECT_EQ(cubeCorner(c.face, c.corner, size), c.expected);
    }
}

TEST(CubeGeometry, EveryFaceLiesInItsPlaneAndIsWoundCounterClockwiseFromOutside)
{
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(Dot(cubeCorner(f, k, Unit), Outward[f]), 0.5f);
        // Counter-clockwise seen from outside: the right-hand normal points out.
        const Vector3f c0 = cubeCorner(f, 0, Unit), c1 = cubeCorner(f, 1, Unit), c2 = cubeCorner(f, 2, Unit);
        // Crosses two successive edges of the face. On face 0 they are (0, 1, 0) and (1, 0, 0),
        // whose product (0, 0, -1) points the same way as Outward[0].
        const Vector3f normal = Cross(Sub(c1, c0), Sub(c2, c1));
        EXPECT_GT(Dot(normal, Outward[f]), 0);
    }
}

TEST(CubeGeometry, TextureRunsUpAndLeftToRightSeenFromOutside)
{
    // v grows with height on the upright faces, and u grows towards the
    // viewer's right: along up x outward, which is the right-hand direction.
    const Vector3f up{0, 1, 0};
    // Faces 2 and 3 are left out because their outward direction is parallel to up, so the cross
    // product would be zero.
    for (int f : {0, 1, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "face " << f);
        const Vector3f right = Cross(up, Outward[f]);
        for (int k = 0; k < 4; ++k) {
            const Vector3f p = cubeCorner(f, k, Unit);
            EXPECT_FLOAT_EQ(cubeTexCoord(f, k, 1), p.y + 0.5f);
            EXPECT_FLOAT_EQ(cubeTexCoord(f, k, 0), Dot(p, right) + 0.5f);
        }
    }
    const float expectedUV[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(cubeTexCoord(f, k, 0), expectedUV[k][0]);
            EXPECT_EQ(cubeTexCoord(f, k, 1), expectedUV[k][1]);
        }
}

TEST(CubeGeometry, NumbersOutOfRangeGiveZero)
{
    // Each call has just one number out of range, so each limit is tested alone.
    EXPECT_EQ(cubeCorner(6, 0, Unit), kZeroVector3f);
    EXPECT_EQ(cubeCorner(-1, 0, Unit), kZeroVector3f);
    EXPECT_EQ(cubeCorner(0, 4, Unit), kZeroVector3f);
    EXPECT_EQ(cubeTexCoord(0, 0, 2), 0.0f);
    EXPECT_EQ(cubeTexCoord(0, 5, 0), 0.0f);
}
