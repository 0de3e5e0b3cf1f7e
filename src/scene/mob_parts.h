#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "render/vectors.h"
#include "scene/limb.h"

class TOGL_Texture;

// The limb geometry and skin layout the creatures share.

// A rectangle of a 64 x 32 skin in pixels: lower left corner and size, y
// counted from the bottom row of the picture.
struct TSkinRect {
    std::int32_t X = 0, Y = 0, W = 0, H = 0;
};

// The skin rectangles of a limb's faces 0 (back) to 5 (left side).
using TLimbSkin = std::array<TSkinRect, 6>;

extern const TLimbSkin HeadSkin;       // 8 x 8 x 8, all three creatures
extern const TLimbSkin BodySkin;       // 8 x 12 x 4, all three creatures
extern const TLimbSkin ArmSkin;        // 4 x 12 x 4, both arms
extern const TLimbSkin LegSkin;        // 4 x 12 x 4, legs of the player and the zombie
extern const TLimbSkin CreeperLegSkin; // 4 x 6 x 4, the creeper's four legs

// Everything a creature constructor sets on one limb.
struct TLimbSpec {
    const char* Name;
    TVector3f Size;
    TVector3f Position;
    TVector3f Pivot;
    TVector3i RotLimitA;
    TVector3i RotLimitB;
    TVector3f RotSpeed;
    const TLimbSkin* Skin;
};

// A box limb made from its spec: its own new reference to skin (none when
// skin is null), six sides from the skin rectangles in white, position,
// swing, name, and the pivot when it is not zero.
std::unique_ptr<TMC_Limb> MakeLimb(const TLimbSpec& spec, TOGL_Texture* skin, std::uint8_t scale);

// One more reference to a registered texture, taken through its registry by
// its registered name; null for null or an unregistered texture.
TOGL_Texture* AcquireTexture(TOGL_Texture* texture);
