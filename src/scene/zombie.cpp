/*
 * Reuses the limbs made by the Human constructor, which must have set the limb pointers, and
 * replaces their swing settings and the name.
 */
#include "scene/zombie.h"

namespace lumbra::inline scene {

Zombie::Zombie(Texture* skin, std::uint8_t scale) : Human(skin, scale)
{
    for (Limb* arm : {leftArm, rightArm}) {
        const std::int32_t outward = arm == leftArm ? 20 : -20;
        arm->rotLimitA = vector3i(-95, 0, outward);
        arm->rotLimitB = vector3i(-85, 0, 0);
        arm->rotSpeed = vector3f(0.5f, 1, 0.5f);
        // Starts the arm in the middle of its x range, -95 to -85, so it begins already raised.
        arm->rotation = vector3f(-90, 0, 0);
    }
    head->rotLimitA = vector3i(5, 45, 0);
    head->rotLimitB = vector3i(-5, -45, 0);
    head->rotSpeed = vector3f(0.025f, 1, 1);
    leftLeg->rotSpeed = vector3f(3.5f, 0, 0);
    rightLeg->rotSpeed = vector3f(3.5f, 0, 0);
    name = "Zombie";
}

} // namespace lumbra::inline scene
