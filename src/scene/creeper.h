#pragma once
#include <cstdint>

#include "scene/creature.h"

namespace lumbra::inline scene {

// The creeper: head, body and four short legs that pivot where they meet
// the body, diagonal pairs swinging together.
class Creeper : public Creature
{
public:
    // As Human: skin reference taken over, scale 0 taken as 1.
    Creeper(Texture* skin, std::uint8_t scale);

    // Also held in Limbs, which owns them.
    Limb* body = nullptr;
    Limb* head = nullptr;
    Limb* frontRightLeg = nullptr;
    Limb* frontLeftLeg = nullptr;
    Limb* backLeftLeg = nullptr;
    Limb* backRightLeg = nullptr;
};

} // namespace lumbra::inline scene
