#pragma once
#include <cstdint>

#include "scene/human.h"

namespace lumbra::inline scene {

// The zombie: the player's body with the arms held straight forward and
// wobbling, a head that barely nods and slower legs.
class Zombie : public Human
{
public:
    Zombie(Texture* skin, std::uint8_t scale);
};

} // namespace lumbra::inline scene
