#include "render/camera.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

// The modelview matrix applied to a point.
Vector3f Transform(const Vector3f& p)
{
    GLfloat m[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    return Vector3f{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                     m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                     m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.z, expected.z, 1e-4);
}

TEST(Camera, ApplyTurnsAboutXThenYThenMovesTheWorld)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    GLTestWindow window(16, 16);
    ASSERT_TRUE(window.Ok());
    const struct {
        Vector2f Rotation;
        Vector3f Position;
        Vector3f Point;
        Vector3f Expected;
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
        Camera camera;
        camera.rotation = c.Rotation;
        camera.position = c.Position;
        camera.apply();
        ExpectNear(Transform(c.Point), c.Expected);
    }
}

} // namespace
