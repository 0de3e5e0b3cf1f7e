#include "render/camera.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/gl_test_window.h"

namespace
{

// The modelview matrix applied to a point.
TVector3f Transform(const TVector3f& p)
{
    GLfloat m[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return TVector3f{m[0] * p.X + m[4] * p.Y + m[8] * p.Z + m[12],
                     m[1] * p.X + m[5] * p.Y + m[9] * p.Z + m[13],
                     m[2] * p.X + m[6] * p.Y + m[10] * p.Z + m[14]};
}

void ExpectNear(const TVector3f& actual, const TVector3f& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-4);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-4);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-4);
}

TEST(Camera, ApplyTurnsAboutXThenYThenMovesTheWorld)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    GLTestWindow window(16, 16);
    ASSERT_TRUE(window.Ok());
    const struct {
        TVector2f Rotation;
        TVector3f Position;
        TVector3f Point;
        TVector3f Expected;
    } cases[] = {
        // Translation only: the eye at the point sees it at the origin.
        {{0, 0}, {10, 20, 30}, {10, 20, 31}, {0, 0, 1}},
        // p - pos = (1, 2, 3); about y by 90: (3, 2, -1); then about x by 90: (3, 1, 2).
        {{90, 90}, {1, 1, 1}, {2, 3, 4}, {3, 1, 2}},
        // The other order would give (2, -1, -3) after y; only x by 90 here: (1, -3, 2).
        {{90, 0}, {0, 0, 0}, {1, 2, 3}, {1, -3, 2}},
    };
    for (const auto& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        TCamera camera;
        camera.Rotation = c.Rotation;
        camera.Position = c.Position;
        camera.Apply();
        ExpectNear(Transform(c.Point), c.Expected);
    }
}

} // namespace
