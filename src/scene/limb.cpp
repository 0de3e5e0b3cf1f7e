/*
 * Keeps the geometry of one textured box, places it at its joint and swings it between two angles
 * per axis. Faces come first, then their skin rectangles, then the pivot, which shifts the
 * vertices. After that animateBy changes only the rotation, and drawing applies it through the
 * matrix, so the vertices stay as they are from frame to frame.
 */
#include "scene/limb.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "render/texture.h"
#include "scene/cube_geometry.h"

namespace lumbra::inline scene {

Limb::Limb(Texture* texture, const Vector3f& size, std::uint8_t scale)
    : QuadMesh(texture, scale), size(size)
{
}

Limb::~Limb()
{
    if (texture) {
        Texture* held = texture;
        texture = nullptr;
        held->release();
    }
}

void Limb::setSide(int face, const Vector2i& origin, const Vector2i& size, const Vector3f& colour)
{
    if (face < 0 || face >= kCubeFaceCount || static_cast<std::size_t>(face) >= faces.size())
        return;
    QuadFace& target = faces[static_cast<std::size_t>(face)];
    for (int k = 0; k < kCubeCornerCount; ++k) {
        Vertex& vertex = target[static_cast<std::size_t>(k)];
        // Positions are left alone, so sides can be set before or after the pivot.
        vertex.uv = texCoord(origin, size, cubeTexCoord(face, k, 0), cubeTexCoord(face, k, 1));
        vertex.colour = colour;
    }
}

void Limb::setPivot(const Vector3f& newPivot)
{
    // A vertex at y 6 with a pivot of y 4 moves to 2. Drawing adds the 4 back through the
    // translation, so a limb that is not turned stays where it was.
    pivot = newPivot;
    for (QuadFace& face : faces)
        for (Vertex& vertex : face)
            vertex.position = subtractVector(vertex.position, pivot);
}

void Limb::drawWithArraysOn()
{
    glPushMatrix();
    const Vector3f turnPoint = addVector(position, pivot);
    glTranslatef(turnPoint.x, turnPoint.y, turnPoint.z);
    // OpenGL applies the last call to the vertices first: the limb turns about z, then y, then x,
    // and is moved to its joint last.
    glRotatef(rotation.x, 1, 0, 0);
    glRotatef(rotation.y, 0, 1, 0);
    glRotatef(rotation.z, 0, 0, 1);
    QuadMesh::drawWithArraysOn();
    glPopMatrix();
}

void Limb::animateBy(double frameTime)
{
    swingAxis(rotation.x, rotTowardsA[0], rotLimitA.x, rotLimitB.x, rotSpeed.x, frameTime);
    swingAxis(rotation.y, rotTowardsA[1], rotLimitA.y, rotLimitB.y, rotSpeed.y, frameTime);
    swingAxis(rotation.z, rotTowardsA[2], rotLimitA.z, rotLimitB.z, rotSpeed.z, frameTime);
}

void swingAxis(float& rotation, bool& towardsA, std::int32_t limitA, std::int32_t limitB, float speed,
               double frameTime)
{
    if (limitA == 0 && limitB == 0)
        return;
    const float target = static_cast<float>(towardsA ? limitA : limitB);
    const double diff = static_cast<double>(target) - static_cast<double>(rotation);
    // A negative speed or frame time would push away from the limit for ever.
    const double reach = std::max(0.0, static_cast<double>(speed) * 60.0 * frameTime);
    // With speed 5 and a frame of 0.1 seconds the reach is 30 degrees: from 80 towards 90 it lands
    // on 90 and the other 20 are dropped, so one call turns round at most once. The negated test
    // also sends a rotation that is not a number to the limit.
    if (!(reach < std::fabs(diff))) {
        // Land exactly on the limit: adding the difference in floats could
        // miss it by a rounding step and the swing would never turn.
        rotation = target;
        towardsA = !towardsA;
        return;
    }
    rotation = static_cast<float>(static_cast<double>(rotation) + (diff >= 0 ? reach : -reach));
}

BoxLimb::BoxLimb(Texture* texture, const Vector3f& size, std::uint8_t scale)
    : Limb(texture, size, scale)
{
    // The base constructor makes no faces, and setSide ignores faces that do not exist, so all six
    // must be here before any side is set.
    faces.resize(kCubeFaceCount);
    for (int f = 0; f < kCubeFaceCount; ++f)
        for (int k = 0; k < kCubeCornerCount; ++k) {
            Vertex& vertex = faces[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)];
            vertex.uv = Vector2f{0, 0};
            vertex.colour = Vector3f{1, 1, 1};
            vertex.position = cubeCorner(f, k, size);
        }
}

} // namespace lumbra::inline scene
