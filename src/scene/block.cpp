#include "scene/block.h"

#include "render/texture.h"
#include "scene/cube_stuff.h"

#include <algorithm>
#include <cmath>

TNMC_Block::TNMC_Block(TOGL_Texture* texture) : TMC_Object(texture, 0)
{
    Faces.resize(CubeFaceCount);
    for (int f = 0; f < CubeFaceCount; ++f) {
        for (int k = 0; k < CubeCornerCount; ++k) {
            TMC_Vertex& vertex = Faces[f][k];
            vertex.Position = CubeCorner(f, k, Size);
            vertex.Colour = TVector3f{1, 1, 1};
            vertex.UV = TVector2f{0, 0};
        }
    }
}

void TNMC_Block::SetSide(std::uint8_t face, const TVector2i& tileOrigin, const TVector3f& colour)
{
    if (face >= CubeFaceCount)
        return;
    for (int k = 0; k < CubeCornerCount; ++k) {
        TMC_Vertex& vertex = Faces[face][k];
        vertex.UV =
            TexCoord(tileOrigin, TVector2i{16, 16}, CubeTexCoord(face, k, 0), CubeTexCoord(face, k, 1));
        vertex.Colour = colour;
    }
}

TVector2f TNMC_Block::TexCoord(const TVector2i& origin, const TVector2i& extent, float u, float v) const
{
    if (!Texture || Texture->Width <= 0 || Texture->Height <= 0)
        return TVector2f{u, v};
    TVector2f result;
    result.X =
        static_cast<float>((extent.X * static_cast<double>(u) + 2.0 * origin.X + 8.0) / Texture->Width);
    result.Y =
        static_cast<float>((extent.Y * static_cast<double>(v) + 2.0 * origin.Y + 8.0) / Texture->Height);
    return result;
}

void TNMC_Block::FindSolid(const std::uint8_t* rgba, int width, int height)
{
    Solid = false;
    if (!rgba || width <= 0 || height <= 0)
        return;
    for (const TMC_Face& face : Faces) {
        float u0 = face[0].UV.X, u1 = u0, v0 = face[0].UV.Y, v1 = v0;
        for (const TMC_Vertex& corner : face) {
            u0 = std::min(u0, corner.UV.X);
            u1 = std::max(u1, corner.UV.X);
            v0 = std::min(v0, corner.UV.Y);
            v1 = std::max(v1, corner.UV.Y);
        }
        // The texels the face spans; a face without a tile spans the one at its corner.
        auto texel = [](float coordinate, int size) {
            return std::clamp(static_cast<int>(std::floor(coordinate * static_cast<float>(size))), 0, size - 1);
        };
        auto lastTexel = [](float coordinate, int size) {
            return std::clamp(static_cast<int>(std::ceil(coordinate * static_cast<float>(size))) - 1, 0, size - 1);
        };
        const int x0 = texel(u0, width), y0 = texel(v0, height);
        const int x1 = std::max(x0, lastTexel(u1, width)), y1 = std::max(y0, lastTexel(v1, height));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3] != 255)
                    return;
    }
    Solid = !Faces.empty();
}
