/*
 * Builds a cube of quads, maps its faces onto atlas tiles and finds out whether it can be seen
 * through. The constructor fixes the corner positions, setSide then fills in texture coordinates
 * through texCoord, and findSolid reads those coordinates back to pick the texels to test. So
 * findSolid must run after the sides are set, and again if they change.
 */
#include "scene/block.h"

#include "render/texture.h"
#include "scene/cube_geometry.h"

#include <algorithm>
#include <cmath>

namespace lumbra::inline scene {

Block::Block(Texture* texture) : QuadMesh(texture, 0)
{
    faces.resize(kCubeFaceCount);
    for (int f = 0; f < kCubeFaceCount; ++f) {
        for (int k = 0; k < kCubeCornerCount; ++k) {
            Vertex& vertex = faces[f][k];
            // size is read here once; setSide later touches only uv and colour, so a new size does
            // not move the corners.
            vertex.position = cubeCorner(f, k, size);
            vertex.colour = Vector3f{1, 1, 1};
            vertex.uv = Vector2f{0, 0};
        }
    }
}

void Block::setSide(std::uint8_t face, const Vector2i& tileOrigin, const Vector3f& colour)
{
    if (face >= kCubeFaceCount)
        return;
    for (int k = 0; k < kCubeCornerCount; ++k) {
        Vertex& vertex = faces[face][k];
        vertex.uv =
            texCoord(tileOrigin, Vector2i{16, 16}, cubeTexCoord(face, k, 0), cubeTexCoord(face, k, 1));
        vertex.colour = colour;
    }
}

Vector2f Block::texCoord(const Vector2i& origin, const Vector2i& extent, float u, float v) const
{
    // Without a texture size there is nothing to divide by, so u and v pass through unchanged.
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return Vector2f{u, v};
    Vector2f result;
    // For origin.x 16 and extent.x 16, u = 0 gives pixel 40 and u = 1 pixel 56; in an atlas 512
    // wide that is 0.078125 and 0.109375.
    result.x =
        static_cast<float>((extent.x * static_cast<double>(u) + 2.0 * origin.x + 8.0) / texture->width);
    result.y =
        static_cast<float>((extent.y * static_cast<double>(v) + 2.0 * origin.y + 8.0) / texture->height);
    return result;
}

void Block::findSolid(const std::uint8_t* rgba, int width, int height)
{
    // Cleared first, so that each early return below leaves the block not solid.
    solid = false;
    if (!rgba || width <= 0 || height <= 0)
        return;
    for (const QuadFace& face : faces) {
        float u0 = face[0].uv.x, u1 = u0, v0 = face[0].uv.y, v1 = v0;
        for (const Vertex& corner : face) {
            u0 = std::min(u0, corner.uv.x);
            u1 = std::max(u1, corner.uv.x);
            v0 = std::min(v0, corner.uv.y);
            v1 = std::max(v1, corner.uv.y);
        }
        // The texels the face spans; a face without a tile spans the one at its corner.
        auto texel = [](float coordinate, int size) {
            return std::clamp(static_cast<int>(std::floor(coordinate * static_cast<float>(size))), 0, size - 1);
        };
        // The upper edge is exclusive: 0.109375 of 512 is 56, so the last texel is 55.
        auto lastTexel = [](float coordinate, int size) {
            return std::clamp(static_cast<int>(std::ceil(coordinate * static_cast<float>(size))) - 1, 0, size - 1);
        };
        const int x0 = texel(u0, width), y0 = texel(v0, height);
        // When both edges coincide at pixel 40, lastTexel gives 39; the max lifts it to 40 so that
        // one texel is still tested.
        const int x1 = std::max(x0, lastTexel(u1, width)), y1 = std::max(y0, lastTexel(v1, height));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3] != 255)
                    return;
    }
    solid = !faces.empty();
}

} // namespace lumbra::inline scene
