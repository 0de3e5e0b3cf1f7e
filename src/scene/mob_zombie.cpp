/*
 * Lets the player's constructor build the limbs, then overwrites their swing settings and the
 * name.
 */
#include "scene/mob_zombie.h"

TMC_Mob_Zombie::TMC_Mob_Zombie(TOGL_Texture* skin, std::uint8_t scale) : TMC_Mob_Human(skin, scale)
{
    for (TMC_Limb* arm : {LeftArm, RightArm}) {
        const std::int32_t outward = arm == LeftArm ? 20 : -20;
        arm->RotLimitA = Vector3i(-95, 0, outward);
        arm->RotLimitB = Vector3i(-85, 0, 0);
        arm->RotSpeed = Vector3f(0.5f, 1, 0.5f);
        // Starts the arm midway between its x limits of -95 and -85. The legs below keep the
        // player's limits and change only in speed.
        arm->Rotation = Vector3f(-90, 0, 0);
    }
    Head->RotLimitA = Vector3i(5, 45, 0);
    Head->RotLimitB = Vector3i(-5, -45, 0);
    Head->RotSpeed = Vector3f(0.025f, 1, 1);
    LeftLeg->RotSpeed = Vector3f(3.5f, 0, 0);
    RightLeg->RotSpeed = Vector3f(3.5f, 0, 0);
    Name = "Zombie";
}
