/*
 * Builds the player figure from six constant tables, one for each box. The constructor makes a
 * limb from each table, hands it to the base class, which owns it, and keeps the returned pointer
 * for direct access. The swing then follows from the limits and speeds in the tables.
 */
#include "scene/human.h"

#include "scene/creature_parts.h"

namespace lumbra::inline scene {

namespace
{
// Limbs in drawing order. The arms swing against the leg of their side and
// out to +-20 degrees about z; the head looks about slowly.
const LimbSpec kHumanHead{"Head",      {8, 8, 8},     {0, 10, 0},    {0, -6, 0},
                          {45, 45, 0}, {-45, -45, 0}, {0.25f, 1, 1}, &kHeadSkin};
// Both limits are 0 on all three axes, so swingAxis leaves the body still whatever its speeds are.
const LimbSpec kHumanBody{"Body",    {8, 12, 4}, {0, 0, 0}, {0, 0, 0},
                          {0, 0, 0}, {0, 0, 0},  {1, 1, 1}, &kBodySkin};
const LimbSpec kHumanLeftArm{"Left Arm",  {4, 12, 4},  {6, 0, 0},    {0, 4, 0},
                             {90, 0, 20}, {-90, 0, 0}, {5, 1, 0.5f}, &kArmSkin};
const LimbSpec kHumanRightArm{"Right Arm",   {4, 12, 4}, {-6, 0, 0},   {0, 4, 0},
                              {-90, 0, -20}, {90, 0, 0}, {5, 1, 0.5f}, &kArmSkin};
// At 5 degrees per 1/60 second the way from -90 to 90 takes 36 steps, or 0.6 seconds. The arms use
// the same x speed and range, which keeps them in time with the legs.
const LimbSpec kHumanLeftLeg{"Left Leg",  {4, 12, 4}, {2, -12, 0}, {0, 6, 0},
                             {-90, 0, 0}, {90, 0, 0}, {5, 0, 0},   &kLegSkin};
const LimbSpec kHumanRightLeg{"Right Leg", {4, 12, 4},  {-2, -12, 0}, {0, 6, 0},
                              {90, 0, 0},  {-90, 0, 0}, {5, 0, 0},    &kLegSkin};
} // namespace

Human::Human(Texture* skin, std::uint8_t scale) : Creature(skin)
{
    const std::uint8_t s = scale == 0 ? std::uint8_t{1} : scale;
    head = addLimb(makeLimb(kHumanHead, skin, s));
    body = addLimb(makeLimb(kHumanBody, skin, s));
    leftArm = addLimb(makeLimb(kHumanLeftArm, skin, s));
    rightArm = addLimb(makeLimb(kHumanRightArm, skin, s));
    leftLeg = addLimb(makeLimb(kHumanLeftLeg, skin, s));
    rightLeg = addLimb(makeLimb(kHumanRightLeg, skin, s));
    animated = true;
    name = "Steve";
}

} // namespace lumbra::inline scene
