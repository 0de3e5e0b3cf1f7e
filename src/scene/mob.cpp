/*
 * Owns the limbs of a creature and passes drawing and animation on to them in slot order. Slots
 * may be empty, so each loop skips nulls, and the creature's texture is bound before its limbs
 * draw.
 */
#include "scene/mob.h"

#include <GL/gl.h>

#include "render/texture.h"

TMC_Mob::TMC_Mob(TOGL_Texture* texture) : Texture(texture) {}

TMC_Mob::~TMC_Mob()
{
    if (Texture) {
        TOGL_Texture* texture = Texture;
        Texture = nullptr;
        texture->Release();
    }
    Limbs.clear();
}

TMC_Limb* TMC_Mob::AddLimb(std::unique_ptr<TMC_Limb> limb)
{
    if (!limb)
        return nullptr;
    // The plain pointer is taken before ownership moves into the slot. It stays valid when the
    // list grows, because only the owning pointers move, not the limbs.
    TMC_Limb* added = limb.get();
    for (std::unique_ptr<TMC_Limb>& slot : Limbs)
        if (!slot) {
            slot = std::move(limb);
            return added;
        }
    Limbs.push_back(std::move(limb));
    return added;
}

TMC_Limb* TMC_Mob::GetLimb(int i) const
{
    if (i < 0 || i >= LimbCount())
        return nullptr;
    return Limbs[static_cast<std::size_t>(i)].get();
}

void TMC_Mob::Render()
{
    if (Limbs.empty())
        return;
    if (Texture)
        Texture->Bind(GL_TEXTURE_2D, -1);
    RenderListWithArrays();
}

void TMC_Mob::RenderList()
{
    for (const std::unique_ptr<TMC_Limb>& limb : Limbs)
        if (limb)
            limb->RenderList();
}

void TMC_Mob::Animate(double frameTime)
{
    if (!Animated)
        return;
    for (const std::unique_ptr<TMC_Limb>& limb : Limbs)
        if (limb)
            limb->AnimateBy(frameTime);
}
