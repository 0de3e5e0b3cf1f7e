#include "scene/limb.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/texture.h"
#include "scene/cube_stuff.h"

TMC_Limb::TMC_Limb(TOGL_Texture* texture, const TVector3f& size, std::uint8_t scale)
    : TMC_Object(texture, scale), Size(size)
{
}

TMC_Limb::~TMC_Limb()
{
    if (Texture) {
        TOGL_Texture* texture = Texture;
        Texture = nullptr;
        texture->Release();
    }
}

void TMC_Limb::SetSide(int face, const TVector2i& origin, const TVector2i& size, const TVector3f& colour)
{
    if (face < 0 || face >= CubeFaceCount || static_cast<std::size_t>(face) >= Faces.size())
        return;
    TMC_Face& target = Faces[static_cast<std::size_t>(face)];
    for (int k = 0; k < CubeCornerCount; ++k) {
        TMC_Vertex& vertex = target[static_cast<std::size_t>(k)];
        vertex.UV = TexCoord(origin, size, CubeTexCoord(face, k, 0), CubeTexCoord(face, k, 1));
        vertex.Colour = colour;
    }
}

void TMC_Limb::SetPivot(const TVector3f& pivot)
{
    Pivot = pivot;
    for (TMC_Face& face : Faces)
        for (TMC_Vertex& vertex : face)
            vertex.Position = SubtractVector(vertex.Position, pivot);
}

void TMC_Limb::RenderList()
{
    glPushMatrix();
    const TVector3f turnPoint = AddVector(Position, Pivot);
    glTranslatef(turnPoint.X, turnPoint.Y, turnPoint.Z);
    glRotatef(Rotation.X, 1, 0, 0);
    glRotatef(Rotation.Y, 0, 1, 0);
    glRotatef(Rotation.Z, 0, 0, 1);
    TMC_Object::RenderList();
    glPopMatrix();
}

void TMC_Limb::AnimateBy(double frameTime)
{
    SwingAxis(Rotation.X, RotTowardsA[0], RotLimitA.X, RotLimitB.X, RotSpeed.X, frameTime);
    SwingAxis(Rotation.Y, RotTowardsA[1], RotLimitA.Y, RotLimitB.Y, RotSpeed.Y, frameTime);
    SwingAxis(Rotation.Z, RotTowardsA[2], RotLimitA.Z, RotLimitB.Z, RotSpeed.Z, frameTime);
}

void SwingAxis(float& rotation, bool& towardsA, std::int32_t limitA, std::int32_t limitB, float speed,
               double frameTime)
{
    if (limitA == 0 && limitB == 0)
        return;
    const float target = static_cast<float>(towardsA ? limitA : limitB);
    const double diff = static_cast<double>(target) - static_cast<double>(rotation);
    // A negative speed or frame time would push away from the limit for ever.
    const double reach = std::max(0.0, static_cast<double>(speed) * 60.0 * frameTime);
    if (!(reach < std::fabs(diff))) {
        // Land exactly on the limit: adding the difference in floats could
        // miss it by a rounding step and the swing would never turn.
        rotation = target;
        towardsA = !towardsA;
        return;
    }
    rotation = static_cast<float>(static_cast<double>(rotation) + (diff >= 0 ? reach : -reach));
}

TMC_Limb_Cube::TMC_Limb_Cube(TOGL_Texture* texture, const TVector3f& size, std::uint8_t scale)
    : TMC_Limb(texture, size, scale)
{
    Faces.resize(CubeFaceCount);
    for (int f = 0; f < CubeFaceCount; ++f)
        for (int k = 0; k < CubeCornerCount; ++k) {
            TMC_Vertex& vertex = Faces[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)];
            vertex.UV = TVector2f{0, 0};
            vertex.Colour = TVector3f{1, 1, 1};
            vertex.Position = CubeCorner(f, k, Size);
        }
}
