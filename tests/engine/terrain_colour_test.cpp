// Grass tops and leaves are grey in the game's pictures and coloured when
// drawn: exactly once, whichever kind of terrain the engine loaded. Drawn by
// the engine's own blocks on its own atlas and read back from OpenGL.
#include "engine_test_support.h"

#include "assets/terrain_colours.h"
#include "modern_install.h"
#include "render/texture.h"
#include "scene/block.h"

using namespace lumbra;

namespace
{

using Rgb = std::array<int, 3>;

Rgb Times(Rgb colour, std::uint32_t rgb)
{
    return {colour[0] * static_cast<int>((rgb >> 16) & 0xFF) / 255,
            colour[1] * static_cast<int>((rgb >> 8) & 0xFF) / 255,
            colour[2] * static_cast<int>(rgb & 0xFF) / 255};
}

Rgb Plain(Rgba colour)
{
    return {colour.R, colour.G, colour.B};
}

class TerrainColourTest : public EngineTest
{
protected:
    // The top of a block whose every side shows tile (column, row), seen
    // from straight above and filling the view, at the view's centre.
    Rgb DrawnTop(int column, int row)
    {
        BlockTypeTable types{};
        types[1].sides.fill(Vector2i{column, row});
        BlockSet blocks;
        blocks.build(types, *Registries->context().textures, Engine().terrainColours);
        glViewport(0, 0, ViewSize, ViewSize);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-8, 8, -8, 8, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90, 1, 0, 0);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        blocks.byType()[1]->draw();
        glFinish();
        std::array<std::uint8_t, 4> pixel{};
        glReadPixels(ViewSize / 2, ViewSize / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        blocks.free();
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Texel (x, y from the top) of tile (column, row) in the engine's atlas.
    Rgb AtlasTexel(int column, int row, int x, int y)
    {
        Texture* atlas =
            Registries->context()
                .textures->entry(Registries->context().textures->find("Lumbra_Data/Images/terrain.png"))
                .texture;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(atlas->width) * atlas->height * 4);
        atlas->bind(GL_TEXTURE_2D, -1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Tile (c, r) sits at (32c + 8, 32(15 - r) + 8) counted from the bottom.
        const int px = 32 * column + 8 + x, py = 32 * (15 - row) + 8 + (15 - y);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(py) * atlas->width + px) * 4];
        return {p[0], p[1], p[2]};
    }
};

void ExpectNear(const Rgb& drawn, const Rgb& expected, const std::string& what)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(drawn[c], expected[c], 2)
            << what << " component " << c << ": drawn (" << drawn[0] << ", " << drawn[1] << ", " << drawn[2]
            << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ")";
}

} // namespace

TEST_F(TerrainColourTest, AStitchedTerrainsGrassAndLeavesAreDrawnInTheGamesColourOnce)
{
    // Today's layout: the grass top, its side's overlay and the leaves are grey pictures.
    ModernInstallOptions install;
    install.Music = false;
    ASSERT_TRUE(MakeModernInstall(GameDir(), install));
    Start(true, 2, 0);
    ASSERT_EQ(Engine().terrainColours, TerrainColours::InPicture);

    const Rgb grey{GreyTileLevel, GreyTileLevel, GreyTileLevel};
    const Rgb grass = Times(grey, 0x91BD59), leaves = Times(grey, 0x48B518);
    ExpectNear(DrawnTop(0, 0), grass, "grass top");
    ExpectNear(DrawnTop(4, 3), leaves, "leaves");
    ExpectNear(DrawnTop(1, 0), Plain(GameTileColour(1, 0)), "stone");
    // The grass side's fringe (its overlay) has the colour of the top.
    ExpectNear(AtlasTexel(3, 0, 8, 1), AtlasTexel(0, 0, 8, 8), "fringe against top");
    ExpectNear(AtlasTexel(0, 0, 8, 8), grass, "the atlas's grass top");
}

TEST_F(TerrainColourTest, TheOldSinglePictureTakesTheFixedGreenOnce)
{
    GameFolderOptions game;
    game.Music = false;
    MakeGame(game);
    Start(true, 2, 0);
    ASSERT_EQ(Engine().terrainColours, TerrainColours::FixedGreen);
    for (auto [column, row] : {std::pair{0, 0}, {4, 3}, {5, 3}})
        ExpectNear(DrawnTop(column, row), Times(Plain(GameTileColour(column, row)), kFixedGreen),
                   "tile " + std::to_string(column) + ", " + std::to_string(row));
    ExpectNear(DrawnTop(1, 0), Plain(GameTileColour(1, 0)), "stone");
}
