#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "render/vectors.h"
#include "scene/limb.h"

namespace lumbra::inline render { class Texture; }

namespace lumbra::inline scene {

// The limb geometry and skin layout the creatures share.

// A rectangle of a 64 x 32 skin in pixels: lower left corner and size, y
// counted from the bottom row of the picture.
struct SkinRect {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

// The skin rectangles of a limb's faces 0 (back) to 5 (left side).
using LimbSkin = std::array<SkinRect, 6>;

extern const LimbSkin kHeadSkin;       // 8 x 8 x 8, all three creatures
extern const LimbSkin kBodySkin;       // 8 x 12 x 4, all three creatures
extern const LimbSkin kArmSkin;        // 4 x 12 x 4, both arms
extern const LimbSkin kLegSkin;        // 4 x 12 x 4, legs of the player and the zombie
extern const LimbSkin kCreeperLegSkin; // 4 x 6 x 4, the creeper's four legs

// Everything a creature constructor sets on one limb.
struct LimbSpec {
    const char* name;
    Vector3f size;
    Vector3f position;
    Vector3f pivot;
    Vector3i rotLimitA;
    Vector3i rotLimitB;
    Vector3f rotSpeed;
    const LimbSkin* skin;
};

// A box limb made from its spec: its own new reference to skin (none when
// skin is null), six sides from the skin rectangles in white, position,
// swing, name, and the pivot when it is not zero.
std::unique_ptr<Limb> makeLimb(const LimbSpec& spec, Texture* skin, std::uint8_t scale);

// One more reference to a registered texture, taken through its registry by
// its registered name; null for null or an unregistered texture.
Texture* acquireTexture(Texture* texture);

} // namespace lumbra::inline scene
