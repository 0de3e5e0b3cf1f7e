/*
 * Builds the creeper from constant limb specs. The base class takes over the skin reference,
 * MakeLimb turns each spec into a box limb with a skin reference of its own, and AddLimb stores it
 * in Limbs and hands back the plain pointer kept in the matching member. The order of the calls is
 * the drawing order.
 */
#include "scene/mob_creeper.h"

#include "scene/mob_parts.h"

namespace
{
const TLimbSpec CreeperHead{"Head",     {8, 8, 8},    {0, 10, 0},        {0, -6, 0},
                            {5, 45, 0}, {-5, -45, 0}, {0.25f, 0.75f, 1}, &HeadSkin};
const TLimbSpec CreeperBody{"Body",    {8, 12, 4}, {0, 0, 0}, {0, 0, 0},
                            {0, 0, 0}, {0, 0, 0},  {1, 1, 1}, &BodySkin};
// The creature's own leg names: its front "right" leg sits at +x, which is the creature's left.
const TLimbSpec CreeperFrontRightLeg{"Right Leg", {4, 6, 4},   {2, -9, 4},   {0, 3, -2},
                                     {20, 0, 0},  {-20, 0, 0}, {1.4f, 0, 0}, &CreeperLegSkin};
// Each leg's pivot is an offset from its centre to the edge where it meets the body: here y is -9
// + 3 = -6, the underside of the 12 high body, and z is 4 - 2 = 2, its front face.
const TLimbSpec CreeperFrontLeftLeg{"Left Leg",  {4, 6, 4},  {-2, -9, 4},  {0, 3, -2},
                                    {-20, 0, 0}, {20, 0, 0}, {1.4f, 0, 0}, &CreeperLegSkin};
const TLimbSpec CreeperBackLeftLeg{"Left Leg",  {4, 6, 4},  {2, -9, -4},  {0, 3, 2},
                                   {-20, 0, 0}, {20, 0, 0}, {1.4f, 0, 0}, &CreeperLegSkin};
const TLimbSpec CreeperBackRightLeg{"Right Leg", {4, 6, 4},   {-2, -9, -4}, {0, 3, 2},
                                    {20, 0, 0},  {-20, 0, 0}, {1.4f, 0, 0}, &CreeperLegSkin};
} // namespace

TMC_Mob_Creeper::TMC_Mob_Creeper(TOGL_Texture* skin, std::uint8_t scale) : TMC_Mob(skin)
{
    const std::uint8_t s = scale == 0 ? std::uint8_t{1} : scale;
    Head = AddLimb(MakeLimb(CreeperHead, skin, s));
    Body = AddLimb(MakeLimb(CreeperBody, skin, s));
    FrontRightLeg = AddLimb(MakeLimb(CreeperFrontRightLeg, skin, s));
    FrontLeftLeg = AddLimb(MakeLimb(CreeperFrontLeftLeg, skin, s));
    BackLeftLeg = AddLimb(MakeLimb(CreeperBackLeftLeg, skin, s));
    BackRightLeg = AddLimb(MakeLimb(CreeperBackRightLeg, skin, s));
    Animated = true;
    Name = "Creeper";
}
