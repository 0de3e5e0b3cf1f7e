/*
 * Builds the creeper from six constant limb specs. Creature takes over the skin reference passed
 * in, makeLimb takes a further one for each limb, and addLimb returns the raw pointers kept beside
 * the owning slots.
 */
#include "scene/creeper.h"

#include "scene/creature_parts.h"

namespace lumbra::inline scene {

namespace
{
const LimbSpec kCreeperHead{"Head",     {8, 8, 8},    {0, 10, 0},        {0, -6, 0},
                            {5, 45, 0}, {-5, -45, 0}, {0.25f, 0.75f, 1}, &kHeadSkin};
const LimbSpec kCreeperBody{"Body",    {8, 12, 4}, {0, 0, 0}, {0, 0, 0},
                            {0, 0, 0}, {0, 0, 0},  {1, 1, 1}, &kBodySkin};
// The creature's own leg names: its front "right" leg sits at +x, which is the creature's left.
const LimbSpec kCreeperFrontRightLeg{"Right Leg", {4, 6, 4},   {2, -9, 4},   {0, 3, -2},
                                     {20, 0, 0},  {-20, 0, 0}, {1.4f, 0, 0}, &kCreeperLegSkin};
// Height 6 centred at y -9 spans -12 to -6, ending at the body's lower face. The pivot is the
// offset from that centre: -9 + 3 = -6 and 4 - 2 = 2, the body's lower front edge.
const LimbSpec kCreeperFrontLeftLeg{"Left Leg",  {4, 6, 4},  {-2, -9, 4},  {0, 3, -2},
                                    {-20, 0, 0}, {20, 0, 0}, {1.4f, 0, 0}, &kCreeperLegSkin};
// Legs with the same name share limits and stand diagonally: this one at x 2, z -4, its partner at
// x -2, z 4.
const LimbSpec kCreeperBackLeftLeg{"Left Leg",  {4, 6, 4},  {2, -9, -4},  {0, 3, 2},
                                   {-20, 0, 0}, {20, 0, 0}, {1.4f, 0, 0}, &kCreeperLegSkin};
const LimbSpec kCreeperBackRightLeg{"Right Leg", {4, 6, 4},   {-2, -9, -4}, {0, 3, 2},
                                    {20, 0, 0},  {-20, 0, 0}, {1.4f, 0, 0}, &kCreeperLegSkin};
} // namespace

Creeper::Creeper(Texture* skin, std::uint8_t scale) : Creature(skin)
{
    const std::uint8_t s = scale == 0 ? std::uint8_t{1} : scale;
    // The order of these calls is the drawing order.
    head = addLimb(makeLimb(kCreeperHead, skin, s));
    body = addLimb(makeLimb(kCreeperBody, skin, s));
    frontRightLeg = addLimb(makeLimb(kCreeperFrontRightLeg, skin, s));
    frontLeftLeg = addLimb(makeLimb(kCreeperFrontLeftLeg, skin, s));
    backLeftLeg = addLimb(makeLimb(kCreeperBackLeftLeg, skin, s));
    backRightLeg = addLimb(makeLimb(kCreeperBackRightLeg, skin, s));
    animated = true;
    name = "Creeper";
}

} // namespace lumbra::inline scene
