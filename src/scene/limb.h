#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "render/vectors.h"
#include "scene/drawable.h"

namespace lumbra::inline scene {

// One box of a creature, textured from the creature's skin, that swings
// between two limit angles on each axis. Coordinates are creature units (one
// skin pixel of a 64-pixel-wide skin); face 0 is the back, 1 the front,
// 2 the top, 3 the bottom, 4 the creature's right side and 5 its left.
//
// The limb holds its own reference to the skin texture (given at creation)
// and gives it back when freed.
class Limb : public QuadMesh
{
public:
    // texture: a reference the limb takes over (may be null); no faces yet.
    Limb(Texture* texture, const Vector3f& size, std::uint8_t scale);
    ~Limb() override;

    // Sets the skin rectangle and colour of one face (0 to 5; others and
    // faces the limb does not have are ignored). origin and size are in
    // pixels of a 64 x 32 skin, y counted from the bottom row.
    void setSide(int face, const Vector2i& origin, const Vector2i& size, const Vector3f& colour);
    // Makes pivot the point the limb turns about, relative to Position: the
    // vertices are moved to be relative to it. Each call moves them again.
    void setPivot(const Vector3f& pivot);

    // Draws the limb turned by Rotation about Position + Pivot.
    void drawWithArraysOn() override;
    // Advances the swing by a frame time in seconds.
    void animateBy(double frameTime);

    Vector3f position;
    Vector3f rotation;
    Vector3f size;
    Vector3i rotLimitA;
    Vector3i rotLimitB;
    std::array<bool, 3> rotTowardsA{true, true, true};
    Vector3f rotSpeed{1, 1, 1};
    Vector3f pivot;
    std::string name = "Untitled";
};

// A limb with the six faces of a box of its size, white and with texture
// coordinate (0, 0) until its sides are set.
class BoxLimb : public Limb
{
public:
    BoxLimb(Texture* texture, const Vector3f& size, std::uint8_t scale);
};

// One axis of the swing: moves rotation towards the limit it heads for by at
// most speed x 60 x frameTime degrees, stops exactly on that limit and then
// turns round. An axis whose limits are both 0 does not move.
void swingAxis(float& rotation, bool& towardsA, std::int32_t limitA, std::int32_t limitB, float speed,
               double frameTime);

} // namespace lumbra::inline scene
