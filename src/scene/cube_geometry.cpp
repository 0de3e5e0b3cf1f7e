#include "scene/cube_geometry.h"

namespace lumbra::inline scene {

namespace
{

// Signs of the corners, in halves of the box size.
constexpr signed char kCornerSigns[kCubeFaceCount][kCubeCornerCount][3] = {
    {{-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}, {+1, -1, -1}}, // Side0, z = -1/2
    {{+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}, {-1, -1, +1}}, // Side1, z = +1/2
    {{-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}, {+1, +1, -1}}, // Top, y = +1/2
    {{+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}}, // Bottom, y = -1/2
    {{-1, -1, +1}, {-1, +1, +1}, {-1, +1, -1}, {-1, -1, -1}}, // Side4, x = -1/2
    {{+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1}}, // Side5, x = +1/2
};

// Every face uses the same unit coordinates by corner number.
constexpr float kCornerUv[kCubeCornerCount][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};

bool validCorner(int face, int corner)
{
    return face >= 0 && face < kCubeFaceCount && corner >= 0 && corner < kCubeCornerCount;
}

} // namespace

Vector3f cubeCorner(int face, int corner, const Vector3f& size)
{
    Vector3f result{0, 0, 0};
    if (!validCorner(face, corner))
        return result;
    const signed char* s = kCornerSigns[face][corner];
    result.x = 0.5f * s[0] * size.x;
    result.y = 0.5f * s[1] * size.y;
    result.z = 0.5f * s[2] * size.z;
    return result;
}

float cubeTexCoord(int face, int corner, int axis)
{
    if (!validCorner(face, corner) || axis < 0 || axis > 1)
        return 0;
    return kCornerUv[corner][axis];
}

} // namespace lumbra::inline scene
