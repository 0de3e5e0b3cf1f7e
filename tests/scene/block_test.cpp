#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/texture.h"
#include "scene/block.h"
#include "scene/cube_geometry.h"

using namespace lumbra;

namespace
{

// An unregistered texture with only a size: enough for texture coordinates,
// and it owns no GL texture, so no context is needed.
struct SizedTexture {
    SizedTexture(int w, int h) : TestTexture(-1)
    {
        TestTexture.width = w;
        TestTexture.height = h;
    }
    Texture TestTexture;
};

} // namespace

TEST(MCObject, ScaleZeroIsStoredAsOne)
{
    QuadMesh zero(nullptr, 0), three(nullptr, 3);
    EXPECT_EQ(zero.scale, 1);
    EXPECT_EQ(three.scale, 3);
    EXPECT_EQ(zero.displayList, 0u);
    EXPECT_TRUE(zero.faces.empty());
}

TEST(MCObject, TexCoordShrinksTheRectangleByAFortiethOfATexelTimesScale)
{
    SizedTexture skin(64, 32);
    QuadMesh object(&skin.TestTexture, 2);
    // Rectangle at (4, 8), 8 x 4 in pixels divided by the scale of 2.
    const Vector2f low = object.texCoord({4, 8}, {8, 4}, 0, 0);
    const Vector2f high = object.texCoord({4, 8}, {8, 4}, 1, 1);
    EXPECT_FLOAT_EQ(low.x, (8 + 0.05f) / 64);
    EXPECT_FLOAT_EQ(low.y, (16 + 0.05f) / 32);
    EXPECT_FLOAT_EQ(high.x, (8 + 16 - 0.05f) / 64);
    EXPECT_FLOAT_EQ(high.y, (16 + 8 - 0.05f) / 32);
}

TEST(MCObject, TexCoordWithoutTextureIsUnchanged)
{
    QuadMesh object(nullptr, 1);
    EXPECT_EQ(object.texCoord({16, 16}, {16, 16}, 0.25f, 0.75f), (Vector2f{0.25f, 0.75f}));
    Block block(nullptr);
    EXPECT_EQ(block.texCoord({16, 16}, {16, 16}, 0.25f, 0.75f), (Vector2f{0.25f, 0.75f}));
}

TEST(Block, StartsAsAWhite16UnitCubeWithNoTiles)
{
    Block block(nullptr);
    EXPECT_EQ(block.scale, 1);
    EXPECT_EQ(block.size, (Vector3f{16, 16, 16}));
    ASSERT_EQ(block.faces.size(), 6u);
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(block.faces[f][k].position, cubeCorner(f, k, {16, 16, 16}));
            EXPECT_EQ(block.faces[f][k].colour, (Vector3f{1, 1, 1}));
            EXPECT_EQ(block.faces[f][k].uv, kZeroVector2f);
        }
}

TEST(Block, SetSideMapsTheTileIntoItsAtlasCell)
{
    SizedTexture atlas(512, 512);
    Block block(&atlas.TestTexture);
    // Tile in column 3, row 2 from the top: origin (48, 208) from the bottom,
    // drawn at (2 * 48 + 8, 2 * 208 + 8) = (104, 424) in the atlas.
    block.setSide(5, {48, 208}, {0.5f, 0.25f, 1});
    const QuadFace& face = block.faces[5];
    for (int k = 0; k < 4; ++k) {
        const float u = cubeTexCoord(5, k, 0), v = cubeTexCoord(5, k, 1);
        EXPECT_FLOAT_EQ(face[k].uv.x, (104 + 16 * u) / 512);
        EXPECT_FLOAT_EQ(face[k].uv.y, (424 + 16 * v) / 512);
        EXPECT_EQ(face[k].colour, (Vector3f{0.5f, 0.25f, 1}));
    }
    // Scale plays no part in the atlas rule.
    block.scale = 4;
    EXPECT_EQ(block.texCoord({48, 208}, {16, 16}, 0, 0), (Vector2f{104.0f / 512, 424.0f / 512}));
    // The other faces are untouched.
    EXPECT_EQ(block.faces[4][0].uv, kZeroVector2f);
}

TEST(Block, SetSideBeyondFaceFiveChangesNothing)
{
    SizedTexture atlas(512, 512);
    Block block(&atlas.TestTexture);
    const auto before = block.faces;
    for (int face : {6, 7, 255})
        block.setSide(static_cast<std::uint8_t>(face), {16, 16}, {0, 0, 0});
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(block.faces[f][k].uv, before[f][k].uv);
            EXPECT_EQ(block.faces[f][k].colour, before[f][k].colour);
        }
}

// A 512 x 512 atlas whose tile at terrain origin (48, 208) sits at texels
// 104 to 119 across and 424 to 439 up: solid when every one of them, on
// every face, is opaque; the texels around the tile play no part.
TEST(Block, IsSolidWhenEveryTexelItsFacesShowIsOpaque)
{
    SizedTexture atlas(512, 512);
    const struct {
        const char* Name;
        int ClearX, ClearY; // a see-through texel, or -1
        bool AllFaces;      // every face shows the tile; else face 3 has none
        bool Solid;
    } cases[] = {
        {"every texel opaque", -1, -1, true, true},
        {"a see-through texel in the tile's last column and row", 119, 439, true, false},
        {"a see-through texel in the tile's first column and row", 104, 424, true, false},
        {"a see-through texel just outside the tile", 120, 424, true, true},
        {"a face without a tile shows the atlas corner, which is clear", -1, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::uint8_t> pixels(512 * 512 * 4, 255);
        pixels[3] = 0; // the corner texel (0, 0)
        if (c.ClearX >= 0)
            pixels[(static_cast<std::size_t>(c.ClearY) * 512 + static_cast<std::size_t>(c.ClearX)) * 4 + 3] = 128;
        Block block(&atlas.TestTexture);
        for (std::uint8_t face = 0; face < 6; ++face)
            if (c.AllFaces || face != 3)
                block.setSide(face, {48, 208}, {1, 1, 1});
        block.findSolid(pixels.data(), 512, 512);
        EXPECT_EQ(block.solid, c.Solid);
        EXPECT_EQ(block.hidesItsBackFaces(), c.Solid);
    }
    Block block(&atlas.TestTexture);
    block.solid = true;
    block.findSolid(nullptr, 512, 512);
    EXPECT_FALSE(block.solid) << "without pixels nothing counts as solid";
}
