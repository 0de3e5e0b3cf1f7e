#pragma once
#include <cstdint>

#include "scene/mob.h"

// The creeper: head, body and four short legs that pivot where they meet
// the body, diagonal pairs swinging together.
class TMC_Mob_Creeper : public TMC_Mob
{
public:
    // As TMC_Mob_Human: skin reference taken over, scale 0 taken as 1.
    TMC_Mob_Creeper(TOGL_Texture* skin, std::uint8_t scale);

    // Also held in Limbs, which owns them.
    TMC_Limb* Body = nullptr;
    TMC_Limb* Head = nullptr;
    TMC_Limb* FrontRightLeg = nullptr;
    TMC_Limb* FrontLeftLeg = nullptr;
    TMC_Limb* BackLeftLeg = nullptr;
    TMC_Limb* BackRightLeg = nullptr;
};
