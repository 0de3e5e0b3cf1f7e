#pragma once
#include <cstdint>

#include "scene/creature.h"

namespace lumbra::inline scene {

// The player character, "Steve": head, body, two arms and two legs, the
// arms swinging against the legs and outward.
class Human : public Creature
{
public:
    // skin: a reference the mob takes over (may be null, then nothing is
    // textured); scale: the skin's width in 64-pixel frames, 0 taken as 1.
    Human(Texture* skin, std::uint8_t scale);

    // Also held in Limbs, which owns them.
    Limb* body = nullptr;
    Limb* head = nullptr;
    Limb* leftArm = nullptr;
    Limb* rightArm = nullptr;
    Limb* leftLeg = nullptr;
    Limb* rightLeg = nullptr;
};

} // namespace lumbra::inline scene
