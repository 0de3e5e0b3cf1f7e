#pragma once
#include <cstdint>

#include "scene/drawable.h"

namespace lumbra::inline scene {

// A block of the game: a 16-unit cube whose six faces show tiles of the
// terrain atlas. The atlas is shared by every block and not owned by them.
class Block : public QuadMesh
{
public:
    explicit Block(Texture* texture);

    // Points face `face` (0 to 5) at the tile whose lower left pixel is
    // tileOrigin in the game's 256-pixel terrain picture (y from the bottom)
    // and colours its four corners. Face numbers above 5 change nothing.
    // Every side must be set before the first draw, which freezes the faces.
    void setSide(std::uint8_t face, const Vector2i& tileOrigin, const Vector3f& colour);

    // The atlas rule: the tile at (x, y) of the terrain picture sits at
    // (2x + 8, 2y + 8) of the atlas, in a 32-pixel cell with an 8-pixel
    // border of its own edge pixels.
    Vector2f texCoord(const Vector2i& origin, const Vector2i& extent, float u, float v) const override;

    // Sets Solid from the texture's pixels (RGBA, width x height, bottom row
    // first): true when every texel the six faces show is opaque.
    void findSolid(const std::uint8_t* rgba, int width, int height);
    bool hidesItsBackFaces() const override { return solid; }

    Vector3f size{16, 16, 16};
    bool solid = false;
};

} // namespace lumbra::inline scene
