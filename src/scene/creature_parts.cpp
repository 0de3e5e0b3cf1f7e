#include "scene/creature_parts.h"

#include <string>

#include "diag/error_log.h"
#include "render/texture.h"
#include "render/texture_registry.h"

namespace lumbra::inline scene {

const LimbSkin kHeadSkin{
    {{24, 16, 8, 8}, {8, 16, 8, 8}, {8, 24, 8, 8}, {16, 24, 8, 8}, {0, 16, 8, 8}, {16, 16, 8, 8}}};
const LimbSkin kBodySkin{
    {{32, 0, 8, 12}, {20, 0, 8, 12}, {20, 12, 8, 4}, {28, 12, 8, 4}, {16, 0, 4, 12}, {28, 0, 4, 12}}};
const LimbSkin kArmSkin{
    {{52, 0, 4, 12}, {44, 0, 4, 12}, {44, 12, 4, 4}, {48, 12, 4, 4}, {40, 0, 4, 12}, {48, 0, 4, 12}}};
const LimbSkin kLegSkin{
    {{12, 0, 4, 12}, {4, 0, 4, 12}, {4, 12, 4, 4}, {8, 12, 4, 4}, {0, 0, 4, 12}, {8, 0, 4, 12}}};
const LimbSkin kCreeperLegSkin{
    {{12, 6, 4, 6}, {4, 6, 4, 6}, {4, 12, 4, 4}, {8, 12, 4, 4}, {0, 6, 4, 6}, {8, 6, 4, 6}}};

Texture* acquireTexture(Texture* texture)
{
    if (!texture || !texture->owner || texture->index < 0)
        return nullptr;
    // Through the registry by the registered name, as loading the same
    // picture again would; going by name rather than by path keeps a skin
    // loaded from the user's own file shared too.
    const std::string name = texture->name();
    Texture* shared = texture->owner->acquire(name, false);
    if (shared != texture) {
        // The name leads elsewhere (an unnamed or unique entry): the new
        // reference is not the skin's, so give it back.
        if (shared)
            shared->release();
        reportProblem("Unable to share texture: <" + name + ">", false);
        return nullptr;
    }
    return shared;
}

std::unique_ptr<Limb> makeLimb(const LimbSpec& spec, Texture* skin, std::uint8_t scale)
{
    auto limb = std::make_unique<BoxLimb>(acquireTexture(skin), spec.size, scale);
    const Vector3f white{1, 1, 1};
    for (int face = 0; face < 6; ++face) {
        const SkinRect& rect = (*spec.skin)[static_cast<std::size_t>(face)];
        limb->setSide(face, vector2i(rect.x, rect.y), vector2i(rect.w, rect.h), white);
    }
    limb->position = spec.position;
    limb->rotLimitA = spec.rotLimitA;
    limb->rotLimitB = spec.rotLimitB;
    limb->rotSpeed = spec.rotSpeed;
    limb->name = spec.name;
    if (!(spec.pivot == kZeroVector3f))
        limb->setPivot(spec.pivot);
    return limb;
}

} // namespace lumbra::inline scene
