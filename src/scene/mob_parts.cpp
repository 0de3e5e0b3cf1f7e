#include "scene/mob_parts.h"

#include <string>

#include "diag/error_log.h"
#include "render/texture.h"
#include "render/texture_system.h"

const TLimbSkin HeadSkin{
    {{24, 16, 8, 8}, {8, 16, 8, 8}, {8, 24, 8, 8}, {16, 24, 8, 8}, {0, 16, 8, 8}, {16, 16, 8, 8}}};
const TLimbSkin BodySkin{
    {{32, 0, 8, 12}, {20, 0, 8, 12}, {20, 12, 8, 4}, {28, 12, 8, 4}, {16, 0, 4, 12}, {28, 0, 4, 12}}};
const TLimbSkin ArmSkin{
    {{52, 0, 4, 12}, {44, 0, 4, 12}, {44, 12, 4, 4}, {48, 12, 4, 4}, {40, 0, 4, 12}, {48, 0, 4, 12}}};
const TLimbSkin LegSkin{
    {{12, 0, 4, 12}, {4, 0, 4, 12}, {4, 12, 4, 4}, {8, 12, 4, 4}, {0, 0, 4, 12}, {8, 0, 4, 12}}};
const TLimbSkin CreeperLegSkin{
    {{12, 6, 4, 6}, {4, 6, 4, 6}, {4, 12, 4, 4}, {8, 12, 4, 4}, {0, 6, 4, 6}, {8, 6, 4, 6}}};

TOGL_Texture* AcquireTexture(TOGL_Texture* texture)
{
    if (!texture || !texture->Owner || texture->Index < 0)
        return nullptr;
    // Through the registry by the registered name, as loading the same
    // picture again would; going by name rather than by path keeps a skin
    // loaded from the user's own file shared too.
    const std::string name = texture->GetName();
    TOGL_Texture* shared = texture->Owner->AddTexture(name, false);
    if (shared != texture) {
        // The name leads elsewhere (an unnamed or unique entry): the new
        // reference is not the skin's, so give it back.
        if (shared)
            shared->Release();
        AddToErrorLog("Unable to share texture: <" + name + ">", false);
        return nullptr;
    }
    return shared;
}

std::unique_ptr<TMC_Limb> MakeLimb(const TLimbSpec& spec, TOGL_Texture* skin, std::uint8_t scale)
{
    auto limb = std::make_unique<TMC_Limb_Cube>(AcquireTexture(skin), spec.Size, scale);
    const TVector3f white{1, 1, 1};
    for (int face = 0; face < 6; ++face) {
        const TSkinRect& rect = (*spec.Skin)[static_cast<std::size_t>(face)];
        limb->SetSide(face, Vector2i(rect.X, rect.Y), Vector2i(rect.W, rect.H), white);
    }
    limb->Position = spec.Position;
    limb->RotLimitA = spec.RotLimitA;
    limb->RotLimitB = spec.RotLimitB;
    limb->RotSpeed = spec.RotSpeed;
    limb->Name = spec.Name;
    if (!(spec.Pivot == ZeroVector3f))
        limb->SetPivot(spec.Pivot);
    return limb;
}
