// Drawing under a real OpenGL context (Xvfb and llvmpipe), read back pixel
// by pixel. Every scene is seen from straight above through a 64 x 64
// orthographic view, one pixel per unit, centred on the origin: world x to
// the right, world z downwards on the screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "platform/random.h"
#include "render/frame_clock.h"
#include "render/texture.h"
#include "scene/block.h"
#include "scene/block_set.h"
#include "scene/block_types.h"
#include "scene/falling_blocks.h"
#include "scene/logo.h"
#include "scene_test_support.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

using RGB = std::array<std::uint8_t, 3>;
const RGB Background{0, 0, 0};

class SceneDrawingTest : public GLWindowFixture<>
{
protected:
    void SetUp() override
    {
        OpenWindow(64, 64);
        if (!WindowReady())
            return;
        Set.free();
        clearBlockTypes(Types);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D); // colours only, unless a test binds a texture
        glClearColor(0, 0, 0, 1);
    }
    void TearDown() override
    {
        if (!Window)
            return;
        Set.free();
        clearBlockTypes(Types);
    }

    // Looking down from above: the top faces (y = +8) face the viewer.
    BlockTypeTable Types{};
    BlockSet Set;

    static void LookDown(double halfWidth = 32, double centreX = 0, double centreZ = 0)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(centreX - halfWidth, centreX + halfWidth, -centreZ - halfWidth, -centreZ + halfWidth, -2000,
                2000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(90, 1, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Frame times are driven exactly through the timer's clock.
    void UseTimer()
    {
        Timer.setClock(TimerSource{[this] { return Now; }, 1000000});
    }
    double FrameTime() const { return static_cast<double>(Timer.frameTime); }
    void AdvanceTimer(double seconds)
    {
        Now += static_cast<std::int64_t>(seconds * 1000000 + 0.5);
        Timer.tick();
    }

    RGB At(int x, int y) const { return Window->RGB(x, y); }

    // The settings a logo drawn here reads.
    Settings Options;
    FrameClock Timer{TimerSource{[] { return std::int64_t{0}; }, 1}};
    std::int64_t Now = 0;
};

} // namespace

TEST_F(SceneDrawingTest, ABlockIsVisibleOnItsFirstDrawAndAgainFromItsList)
{
    Block block(nullptr);
    block.setSide(2, {0, 0}, {1, 0, 0}); // top red
    LookDown();
    block.draw();
    EXPECT_NE(block.displayList, 0u);
    EXPECT_EQ(At(32, 32), (RGB{255, 0, 0}));
    EXPECT_EQ(At(32 + 7, 32 + 7), (RGB{255, 0, 0}));
    EXPECT_EQ(At(32 + 9, 32), Background); // the cube is 16 units wide
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The list keeps the faces as they were at the first draw.
    const std::uint32_t list = block.displayList;
    block.setSide(2, {0, 0}, {0, 1, 0});
    LookDown();
    block.draw();
    EXPECT_EQ(block.displayList, list);
    EXPECT_EQ(At(32, 32), (RGB{255, 0, 0}));
}

TEST_F(SceneDrawingTest, AnObjectWithoutFacesDrawsNothingAndLeavesTheArraysAlone)
{
    QuadMesh empty(nullptr, 1);
    LookDown();
    empty.draw();
    EXPECT_EQ(empty.displayList, 0u);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(At(32, 32), Background);

    // Render of a block also puts the arrays back off.
    Block block(nullptr);
    block.draw();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(SceneDrawingTest, TopsAreDrawnFromTheirAtlasCellTimesTheShade)
{
    // A 512 x 512 atlas whose every tile is one flat colour that names its
    // cell; the 8-pixel borders around the tiles are black.
    std::vector<std::uint8_t> pixels(512 * 512 * 4);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 512 + x) * 4];
            const bool tile = x % 32 >= 8 && x % 32 < 24 && y % 32 >= 8 && y % 32 < 24;
            p[0] = tile ? static_cast<std::uint8_t>(16 * (y / 32)) : 0; // blue: cell row from the bottom
            p[1] = tile ? 128 : 0;
            p[2] = tile ? static_cast<std::uint8_t>(16 * (x / 32)) : 0; // red: cell column
            p[3] = 255;
        }
    Texture atlas(-1);
    atlas.nearest = true;
    atlas.uploadBgr(512, 512, 32, pixels.data());
    ASSERT_EQ(atlas.width, 512);
    glEnable(GL_TEXTURE_2D);

    // Tile column 3, row 2 from the top: cell column 3, cell row 13 from the bottom.
    Types[1].sides = {{{3, 2}, {3, 2}, {3, 2}, {3, 2}, {3, 2}, {3, 2}}};
    Types[2].sides = {{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}}; // grass: tinted
    Set.buildWith(Types, &atlas);

    LookDown();
    glPushMatrix();
    glTranslatef(-12, 0, 0);
    Set.byType()[1]->draw();
    glTranslatef(24, 0, 0);
    Set.byType()[2]->draw();
    glPopMatrix();
    // The whole top, up to its edges, shows the tile and none of its border.
    for (auto [x, y] : {std::pair{20, 32}, {13, 25}, {13, 39}, {27, 25}, {27, 39}}) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        const RGB tile = At(x, y);
        EXPECT_NEAR(tile[0], 48, 1);
        EXPECT_NEAR(tile[1], 128, 1);
        EXPECT_NEAR(tile[2], 16 * 13, 1);
    }
    // Cell (0, 15) times the green tint (173, 240, 105) / 255.
    const RGB grass = At(44, 32);
    EXPECT_NEAR(grass[0], 0, 1);
    EXPECT_NEAR(grass[1], 128 * 240 / 255, 1);
    EXPECT_NEAR(grass[2], 240 * 105 / 255, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Set.free(); // before the texture goes
}

TEST_F(SceneDrawingTest, LogoDrawsEachBlockAtItsPixelAndFallsByTheFrameTime)
{
    UseTimer();
    Options.fallChance = 2;
    Options.fallSpread = 1;
    Options.fallSpeed = 600;
    // Two blocks: top left and bottom right of a 3 x 2 map.
    QImage map = MakePicture(3, 2, 255, 255, 255);
    SetPixel(map, 0, 0, 0, 0, 0);
    SetPixel(map, 2, 1, 0, 0, 0);
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 100);
    Block block(nullptr);
    block.setSide(2, {0, 0}, {0, 0, 1});

    // The map spans x 0 to 32 and z 0 to 16; centre the view on it.
    LookDown(32, 16, 8);
    AdvanceTimer(1.0 / 60.0);
    EXPECT_EQ(logo.draw(&block, FrameTime()), 1);
    // Block (0, row 0) at x 0, z 0 and block (2, row 1) at x 32, z 16.
    EXPECT_EQ(At(16, 40), (RGB{0, 0, 255}));
    EXPECT_EQ(At(48, 24), (RGB{0, 0, 255}));
    EXPECT_EQ(At(32, 32), Background);
    EXPECT_EQ(logo.places[0].height, 100); // drawn before it moves

    AdvanceTimer(0.1);
    logo.draw(&block, FrameTime());
    EXPECT_NEAR(logo.places[0].height, 40, 1e-3);
    EXPECT_TRUE(logo.places[1].falling);
    EXPECT_EQ(logo.places[1].height, 100);

    // A missing block draws nothing and decides nothing.
    LookDown(32, 16, 8);
    EXPECT_EQ(logo.draw(nullptr, FrameTime()), 0);
    EXPECT_EQ(At(16, 40), Background);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SceneDrawingTest, FallingBlocksDrawOnlyAwakeItemsWithBlocks)
{
    UseTimer();
    Types[1].sides[2] = {1, 0};
    Set.buildWith(Types, nullptr);
    seedRandom(5);
    FallingBlockPool scene(Set.byType(), Types, 0, 60);
    // One item in the middle of the view, full size, not turning.
    for (FallingBlock& item : scene.items)
        item.awake = false;
    FallingBlock& item = scene.items[0];
    item.position = {0, 0, 50};
    item.scale = 1;
    item.spin = {0, 0, 0};
    item.angles = {0, 0, 0};
    item.awake = true;
    scene.wakeTime = -100; // no waking during this test

    LookDown(32, 0, 0);
    AdvanceTimer(1.0 / 60.0);
    scene.draw(FrameTime());
    // The only used type has a white top.
    EXPECT_EQ(At(32, 32), (RGB{255, 255, 255}));
    EXPECT_NEAR(item.position.y, -1, 1e-4); // fell 60 units per second

    // Without a block the item still moves, and nothing is drawn.
    item.block = nullptr;
    LookDown(32, 0, 0);
    AdvanceTimer(1.0 / 60.0);
    scene.draw(FrameTime());
    EXPECT_EQ(At(32, 32), Background);
    EXPECT_NEAR(item.position.y, -2, 1e-4);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace
{
// Every face a quarter grey: with additive blending and no depth test, a
// pixel shows 64 for each face drawn over it.
void PaintEveryFace(Block& block)
{
    for (std::uint8_t face = 0; face < 6; ++face)
        block.setSide(face, {0, 0}, {0.25f, 0.25f, 0.25f});
}

void CountLayers()
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
}
} // namespace

TEST_F(SceneDrawingTest, BlocksFromTheAtlasAreSolidWhenTheirTilesAreOpaque)
{
    // Opaque everywhere but the corner texel and the tile in column 1, row 0,
    // which has one see-through texel.
    std::vector<std::uint8_t> pixels(512 * 512 * 4, 255);
    pixels[3] = 0;
    pixels[(static_cast<std::size_t>(2 * 240 + 8 + 5) * 512 + (2 * 16 + 8 + 5)) * 4 + 3] = 0;
    Texture atlas(-1);
    atlas.nearest = true;
    atlas.uploadBgr(512, 512, 32, pixels.data());
    ASSERT_EQ(atlas.width, 512);
    Types[1].sides = {{{3, 2}, {3, 2}, {3, 2}, {3, 2}, {3, 2}, {3, 2}}};
    Types[2].sides = {{{3, 2}, {3, 2}, {1, 0}, {3, 2}, {3, 2}, {3, 2}}};
    Types[3].sides = {{{3, 2}, {3, 2}, {3, 2}, {-1, -1}, {3, 2}, {3, 2}}};
    Set.buildWith(Types, &atlas);
    EXPECT_TRUE(Set.byType()[1]->hidesItsBackFaces());
    EXPECT_FALSE(Set.byType()[2]->hidesItsBackFaces()) << "a see-through texel on its top";
    EXPECT_FALSE(Set.byType()[3]->hidesItsBackFaces()) << "a face without a tile";
    EXPECT_TRUE(Set.defaultBlock()->hidesItsBackFaces());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    Set.free(); // before the texture goes
}

// Seen from above, a block's top and bottom faces cover the same pixels.
TEST_F(SceneDrawingTest, FallingBlocksLeaveOutTheBackFacesOfSolidBlocksOnly)
{
    UseTimer();
    Set.buildWith(Types, nullptr);
    FallingBlockPool scene(Set.byType(), Types, 0, 60);
    for (FallingBlock& item : scene.items)
        item.awake = false;
    scene.wakeTime = -100;
    Block block(nullptr);
    PaintEveryFace(block);
    FallingBlock& item = scene.items[0];
    item = FallingBlock{&block, {0, 0, 50}, true, 1, {0, 0, 0}, {0, 0, 0}};
    for (bool solid : {false, true}) {
        SCOPED_TRACE(solid ? "solid" : "see-through");
        block.solid = solid;
        item.position = {0, 0, 50};
        LookDown();
        CountLayers();
        AdvanceTimer(1.0 / 60.0);
        scene.draw(FrameTime());
        EXPECT_NEAR(At(32, 32)[0], solid ? 64 : 128, 1);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << "culling is off again after the blocks";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Two blocks side by side along x, seen from +x: the outer face of the
// right one, and the face the left one turns to it, cover the same pixels.
TEST_F(SceneDrawingTest, TheLogoLeavesOutTheFacesSolidNeighboursAtTheSameHeightShare)
{
    UseTimer();
    Options.fallChance = 60000; // nothing is released while the test draws
    QImage map = MakePicture(2, 1, 0, 0, 0);
    Logo logo(Options, nullptr);
    logo.loadFromPicture(map, 40);
    ASSERT_EQ(logo.places.size(), 2u);
    Block block(nullptr);
    PaintEveryFace(block);
    const struct {
        const char* Name;
        bool Solid;
        float RightHeight;
        int Layers;
    } cases[] = {
        {"solid neighbours at the same height", true, 40, 1},
        {"see-through neighbours", false, 40, 2},
        {"solid neighbours at different heights", true, 36, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        block.solid = c.Solid;
        logo.places[1].height = c.RightHeight;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-32, 32, 40 - 32, 40 + 32, -2000, 2000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(-90, 0, 1, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CountLayers();
        glEnable(GL_CULL_FACE);
        AdvanceTimer(1.0 / 60.0);
        logo.draw(&block, FrameTime());
        glDisable(GL_CULL_FACE);
        EXPECT_NEAR(At(32, 32)[0], 64 * c.Layers, 1);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
