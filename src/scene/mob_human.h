#pragma once
#include <cstdint>

#include "scene/mob.h"

// The player character, "Steve": head, body, two arms and two legs, the
// arms swinging against the legs and outward.
class TMC_Mob_Human : public TMC_Mob
{
public:
    // skin: a reference the mob takes over (may be null, then nothing is
    // textured); scale: the skin's width in 64-pixel frames, 0 taken as 1.
    TMC_Mob_Human(TOGL_Texture* skin, std::uint8_t scale);

    // Also held in Limbs, which owns them.
    TMC_Limb* Body = nullptr;
    TMC_Limb* Head = nullptr;
    TMC_Limb* LeftArm = nullptr;
    TMC_Limb* RightArm = nullptr;
    TMC_Limb* LeftLeg = nullptr;
    TMC_Limb* RightLeg = nullptr;
};
