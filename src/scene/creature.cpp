/*
 * Keeps a creature's limbs in slots and draws or swings them in slot order. draw binds the skin,
 * then drawTurningArraysOn switches the client arrays on and comes back to drawWithArraysOn for
 * the limbs themselves. Slots may be empty, so the loops test for null.
 */
#include "scene/creature.h"

#include <GL/gl.h>

#include "render/texture.h"

namespace lumbra::inline scene {

Creature::Creature(Texture* texture) : texture(texture) {}

Creature::~Creature()
{
    if (texture) {
        Texture* held = texture;
        texture = nullptr;
        held->release();
    }
    limbs.clear();
}

Limb* Creature::addLimb(std::unique_ptr<Limb> limb)
{
    if (!limb)
        return nullptr;
    Limb* added = limb.get();
    // Filling the first gap leaves the other limbs' indices, and so their drawing order, as they
    // were.
    for (std::unique_ptr<Limb>& slot : limbs)
        if (!slot) {
            slot = std::move(limb);
            return added;
        }
    limbs.push_back(std::move(limb));
    return added;
}

Limb* Creature::limb(int i) const
{
    if (i < 0 || i >= limbCount())
        return nullptr;
    return limbs[static_cast<std::size_t>(i)].get();
}

void Creature::draw()
{
    if (limbs.empty())
        return;
    if (texture)
        texture->bind(GL_TEXTURE_2D, -1);
    drawTurningArraysOn();
}

void Creature::drawWithArraysOn()
{
    for (const std::unique_ptr<Limb>& limb : limbs)
        if (limb)
            limb->drawWithArraysOn();
}

void Creature::animate(double frameTime)
{
    if (!animated)
        return;
    for (const std::unique_ptr<Limb>& limb : limbs)
        if (limb)
            limb->animateBy(frameTime);
}

} // namespace lumbra::inline scene
