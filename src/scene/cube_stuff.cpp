#include "scene/cube_stuff.h"

namespace
{

// Signs of the corners, in halves of the box size.
constexpr signed char CornerSigns[CubeFaceCount][CubeCornerCount][3] = {
    {{-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1}, {+1, -1, -1}}, // Side0, z = -1/2
    {{+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1}, {-1, -1, +1}}, // Side1, z = +1/2
    {{-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1}, {+1, +1, -1}}, // Top, y = +1/2
    {{+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1}, {-1, -1, -1}}, // Bottom, y = -1/2
    {{-1, -1, +1}, {-1, +1, +1}, {-1, +1, -1}, {-1, -1, -1}}, // Side4, x = -1/2
    {{+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1}}, // Side5, x = +1/2
};

// Every face uses the same unit coordinates by corner number.
constexpr float CornerUV[CubeCornerCount][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};

bool ValidCorner(int face, int corner)
{
    return face >= 0 && face < CubeFaceCount && corner >= 0 && corner < CubeCornerCount;
}

} // namespace

TVector3f CubeCorner(int face, int corner, const TVector3f& size)
{
    TVector3f result{0, 0, 0};
    if (!ValidCorner(face, corner))
        return result;
    const signed char* s = CornerSigns[face][corner];
    result.X = 0.5f * s[0] * size.X;
    result.Y = 0.5f * s[1] * size.Y;
    result.Z = 0.5f * s[2] * size.Z;
    return result;
}

float CubeTexCoord(int face, int corner, int axis)
{
    if (!ValidCorner(face, corner) || axis < 0 || axis > 1)
        return 0;
    return CornerUV[corner][axis];
}
