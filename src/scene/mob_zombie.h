#pragma once
#include <cstdint>

#include "scene/mob_human.h"

// The zombie: the player's body with the arms held straight forward and
// wobbling, a head that barely nods and slower legs.
class TMC_Mob_Zombie : public TMC_Mob_Human
{
public:
    TMC_Mob_Zombie(TOGL_Texture* skin, std::uint8_t scale);
};
