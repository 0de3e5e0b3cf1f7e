#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "render/texture.h"
#include "render/texture_system.h"
#include "scene/mob_creeper.h"
#include "scene/mob_human.h"
#include "scene/mob_manager.h"
#include "support/gl_test_window.h"

namespace
{

using RGB = std::array<std::uint8_t, 3>;
const RGB Black{0, 0, 0}, White{255, 255, 255}, Grey{128, 128, 128};
const RGB Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0}, Magenta{255, 0, 255},
    Cyan{0, 255, 255};

// A 64 x 32 skin, grey but for a few regions given as the layout is usually
// drawn, from the top row down, so the test also checks the turn from the
// creatures' bottom-row rectangles.
std::vector<std::uint8_t> PaintedSkin()
{
    const int width = 64, height = 32;
    std::vector<std::uint8_t> bgra(width * height * 4);
    auto fill = [&](int x0, int yTop, int w, int h, RGB c) {
        for (int y = yTop; y < yTop + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                std::uint8_t* p = &bgra[((height - 1 - y) * width + x) * 4]; // rows bottom first
                p[0] = c[2];
                p[1] = c[1];
                p[2] = c[0];
                p[3] = 255;
            }
    };
    fill(0, 0, 64, 32, Grey);
    fill(8, 8, 8, 8, Red);      // head front
    fill(0, 8, 8, 8, Cyan);     // head, right side
    fill(20, 20, 8, 12, Green); // body front
    fill(44, 20, 4, 12, Blue);  // arm front
    fill(4, 20, 4, 12, Yellow); // leg front (player)
    fill(8, 16, 4, 4, Magenta); // leg bottom
    return bgra;
}

// A window with one skin registered and MobManager/TextureSystem of its own,
// looking at the creatures from the front in a flat projection: one pixel a
// unit, the creature's origin at pixel (32, 32).
class MobScene
{
public:
    MobScene() : PreviousManager(MobManager), PreviousTextures(TextureSystem)
    {
        if (!Window.Ok())
            return;
        MobManager = &Manager;
        TextureSystem = &Textures;
        Skin = Textures.AddTexture("mob/char.png");
        Skin->Nearest = true;
        const std::vector<std::uint8_t> pixels = PaintedSkin();
        Skin->UpdateTexture(64, 32, 4, GL_BGRA, GL_RGBA, pixels.data());
    }
    ~MobScene()
    {
        if (Window.Ok()) {
            Window.Helper().MakeCurrent();
            Manager.Clear(); // display lists and skin references go while the context lives
            Textures.Clear();
        }
        MobManager = PreviousManager;
        TextureSystem = PreviousTextures;
    }
    MobScene(const MobScene&) = delete;
    MobScene& operator=(const MobScene&) = delete;

    bool Ok() const { return Window.Ok(); }

    void Draw(TMC_Mob& mob)
    {
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-32, 32, -32, 32, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindTexture(GL_TEXTURE_2D, 0);
        mob.Render();
    }
    // The colour at the creature's point (x, y), in units from its origin.
    RGB At(float x, float y) const { return Window.RGB(static_cast<int>(32 + x), static_cast<int>(32 + y)); }

    GLTestWindow Window{64, 64};
    TOGL_TextureSystem Textures;
    TMob_Manager Manager;
    TOGL_Texture* Skin = nullptr;

private:
    TMob_Manager* PreviousManager;
    TOGL_TextureSystem* PreviousTextures;
};

} // namespace

TEST(MobRender, PlayerShowsEachLimbsSkinRectangleWhereItStands)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* steve = new TMC_Mob_Human(scene.Skin, 1);
    scene.Draw(*steve);
    struct Spot {
        const char* What;
        float X, Y;
        RGB Want;
    };
    const Spot spots[] = {
        {"head front", 0.5f, 10.5f, Red},    {"body front", 0.5f, 0.5f, Green},
        {"left arm", 5.5f, 0.5f, Blue},      {"right arm", -5.5f, 0.5f, Blue},
        {"left leg", 2.5f, -11.5f, Yellow},  {"right leg", -2.5f, -16.5f, Yellow},
        {"above head", 0.5f, 15.5f, Black},  {"beside arm", 9.5f, 0.5f, Black},
        {"below legs", 2.5f, -19.5f, Black},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(scene.At(s.X, s.Y), s.Want) << s.What;
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST(MobRender, LimbsTurnAboutTheirPivotOnLaterFrames)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* steve = new TMC_Mob_Human(scene.Skin, 1);
    scene.Draw(*steve); // builds the display lists at rest

    // The left leg straight forward: it turns about the hip at y = -6, so it
    // now covers y -8 to -4 and shows its sole; below, the view is empty.
    steve->LeftLeg->Rotation = Vector3f(-90, 0, 0);
    // The head a quarter turn about y: its right side faces the viewer.
    steve->Head->Rotation = Vector3f(0, 90, 0);
    scene.Draw(*steve);
    EXPECT_EQ(scene.At(2.5f, -5.5f), Magenta) << "sole, in front of the body";
    EXPECT_EQ(scene.At(2.5f, -11.5f), Black) << "where the leg hung";
    EXPECT_EQ(scene.At(-2.5f, -11.5f), Yellow) << "the other leg stays";
    EXPECT_EQ(scene.At(0.5f, 10.5f), Cyan) << "head turned";
}

TEST(MobRender, SkinIsBoundOncePerMobWhileCached)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* creeper = new TMC_Mob_Creeper(scene.Skin, 1);
    // As the frame loop does: caching on around the drawing of each frame.
    scene.Textures.SetBindCache(true);
    scene.Draw(*creeper);
    scene.Textures.SetBindCache(false);
    const std::uint64_t before = scene.Textures.BindCalls;
    scene.Textures.SetBindCache(true);
    scene.Draw(*creeper);
    scene.Textures.SetBindCache(false);
    EXPECT_EQ(scene.Textures.BindCalls - before, 1u) << "the mob binds, its six limbs find it bound";
    EXPECT_EQ(scene.At(0.5f, 10.5f), Red);
}

TEST(MobRender, WithoutSkinTheBoxesAreWhite)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* steve = new TMC_Mob_Human(nullptr, 1);
    const std::uint64_t before = scene.Textures.BindCalls;
    scene.Draw(*steve);
    EXPECT_EQ(scene.Textures.BindCalls, before) << "nothing bound";
    EXPECT_EQ(scene.At(0.5f, 10.5f), White);
    EXPECT_EQ(scene.At(5.5f, 0.5f), White);
    EXPECT_EQ(scene.At(12.5f, 0.5f), Black);
}

TEST(MobRender, MobWithoutLimbsDrawsNothing)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* empty = new TMC_Mob(scene.Textures.AddTexture("mob/char.png"));
    const std::uint64_t before = scene.Textures.BindCalls;
    scene.Draw(*empty);
    EXPECT_EQ(scene.Textures.BindCalls, before);
    EXPECT_EQ(scene.At(0.5f, 0.5f), Black);
}
