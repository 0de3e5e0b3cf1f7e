/*
 * Builds the player figure from constant limb specs: MakeLimb makes each limb and AddLimb moves it
 * into Limbs, returning the pointer that the member keeps. TMC_Mob_Zombie runs this constructor
 * first and then changes limbs through those pointers, so all six must be set here.
 */
#include "scene/mob_human.h"

#include "scene/mob_parts.h"

namespace
{
// Limbs in drawing order. The arms swing against the leg of their side and
// out to +-20 degrees about z; the head looks about slowly.
const TLimbSpec HumanHead{"Head",      {8, 8, 8},     {0, 10, 0},    {0, -6, 0},
                          {45, 45, 0}, {-45, -45, 0}, {0.25f, 1, 1}, &HeadSkin};
const TLimbSpec HumanBody{"Body",    {8, 12, 4}, {0, 0, 0}, {0, 0, 0},
                          {0, 0, 0}, {0, 0, 0},  {1, 1, 1}, &BodySkin};
// The pivot lies 4 above the arm's centre, 2 below the body's top edge at 6. RotLimitA starts at
// +90 about x where the left leg's starts at -90, and both have speed 5, which keeps arm and leg
// opposed.
const TLimbSpec HumanLeftArm{"Left Arm",  {4, 12, 4},  {6, 0, 0},    {0, 4, 0},
                             {90, 0, 20}, {-90, 0, 0}, {5, 1, 0.5f}, &ArmSkin};
const TLimbSpec HumanRightArm{"Right Arm",   {4, 12, 4}, {-6, 0, 0},   {0, 4, 0},
                              {-90, 0, -20}, {90, 0, 0}, {5, 1, 0.5f}, &ArmSkin};
const TLimbSpec HumanLeftLeg{"Left Leg",  {4, 12, 4}, {2, -12, 0}, {0, 6, 0},
                             {-90, 0, 0}, {90, 0, 0}, {5, 0, 0},   &LegSkin};
const TLimbSpec HumanRightLeg{"Right Leg", {4, 12, 4},  {-2, -12, 0}, {0, 6, 0},
                              {90, 0, 0},  {-90, 0, 0}, {5, 0, 0},    &LegSkin};
} // namespace

TMC_Mob_Human::TMC_Mob_Human(TOGL_Texture* skin, std::uint8_t scale) : TMC_Mob(skin)
{
    const std::uint8_t s = scale == 0 ? std::uint8_t{1} : scale;
    Head = AddLimb(MakeLimb(HumanHead, skin, s));
    Body = AddLimb(MakeLimb(HumanBody, skin, s));
    LeftArm = AddLimb(MakeLimb(HumanLeftArm, skin, s));
    RightArm = AddLimb(MakeLimb(HumanRightArm, skin, s));
    LeftLeg = AddLimb(MakeLimb(HumanLeftLeg, skin, s));
    RightLeg = AddLimb(MakeLimb(HumanRightLeg, skin, s));
    Animated = true;
    Name = "Steve";
}
