#include "scene/block.h"

#include "render/texture.h"
#include "scene/cube_stuff.h"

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
