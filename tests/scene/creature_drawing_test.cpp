#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app_paths.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "scene/creeper.h"
#include "scene/human.h"
#include "scene/creature_registry.h"
#include "scene/creature_setup.h"
#include "scene/zombie.h"
#include "scene_test_support.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

using RGB = std::array<std::uint8_t, 3>;
const RGB Black{0, 0, 0}, White{255, 255, 255}, Grey{128, 128, 128};
const RGB Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, Yellow{255, 255, 0}, Magenta{255, 0, 255},
    Cyan{0, 255, 255};

// A skin of 64 x 32 pixels times scale, grey but for a few regions given as
// the layout is usually drawn, from the top row down, so the test also
// checks the turn from the creatures' bottom-row rectangles. Row by row from
// the top.
std::vector<RGB> PaintedSkinRows(int scale = 1)
{
    const int width = 64 * scale;
    std::vector<RGB> rows(static_cast<std::size_t>(width * 32 * scale), Grey);
    auto fill = [&](int x0, int yTop, int w, int h, RGB c) {
        for (int y = yTop * scale; y < (yTop + h) * scale; ++y)
            for (int x = x0 * scale; x < (x0 + w) * scale; ++x)
                rows[static_cast<std::size_t>(y * width + x)] = c;
    };
    fill(8, 8, 8, 8, Red);      // head front
    fill(0, 8, 8, 8, Cyan);     // head, right side
    fill(20, 20, 8, 12, Green); // body front
    fill(44, 20, 4, 12, Blue);  // arm front
    fill(4, 20, 4, 12, Yellow); // leg front (player)
    fill(8, 16, 4, 4, Magenta); // leg bottom
    return rows;
}

// The 64 x 32 skin as the upload takes it: blue, green, red, alpha, rows
// bottom first.
std::vector<std::uint8_t> PaintedSkin()
{
    const std::vector<RGB> rows = PaintedSkinRows();
    std::vector<std::uint8_t> bgra(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const RGB& c = rows[static_cast<std::size_t>(y * 64 + x)];
            std::uint8_t* p = &bgra[static_cast<std::size_t>(((31 - y) * 64 + x) * 4)];
            p[0] = c[2];
            p[1] = c[1];
            p[2] = c[0];
            p[3] = 255;
        }
    return bgra;
}

// Writes the painted skin at the given scale as a PNG file.
bool WriteSkinPng(const std::string& path, int scale)
{
    const std::vector<RGB> rows = PaintedSkinRows(scale);
    const unsigned width = 64u * static_cast<unsigned>(scale), height = 32u * static_cast<unsigned>(scale);
    QImage picture = MakePicture(width, height, 0, 0, 0);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            const RGB& c = rows[y * width + x];
            SetPixel(picture, x, y, c[0], c[1], c[2]);
        }
    WriteTestFile(path, ""); // makes the folders
    return picture.save(QString::fromStdString(path), "PNG");
}

// A window with one skin registered, a creature registry and a texture registry of its own,
// looking at the creatures from the front in a flat projection: one pixel a
// unit, the creature's origin at pixel (32, 32).
class MobScene
{
public:
    // withSkin: register the painted skin as "mob/char.png" at once.
    explicit MobScene(bool withSkin = true)
    {
        if (!Window.Ok())
            return;
        if (!withSkin)
            return;
        Skin = Textures.acquire("mob/char.png");
        Skin->nearest = true;
        const std::vector<std::uint8_t> pixels = PaintedSkin();
        Skin->upload(64, 32, 4, GL_BGRA, GL_RGBA, pixels.data());
    }
    ~MobScene()
    {
        if (Window.Ok()) {
            Window.Helper().makeCurrent();
            Manager.clear(); // display lists and skin references go while the context lives
            Textures.clear();
        }
    }
    MobScene(const MobScene&) = delete;
    MobScene& operator=(const MobScene&) = delete;

    bool Ok() const { return Window.Ok(); }

    void Draw(Creature& mob)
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
        mob.draw();
    }
    // The colour at the creature's point (x, y), in units from its origin.
    RGB At(float x, float y) const { return Window.RGB(static_cast<int>(32 + x), static_cast<int>(32 + y)); }

    GLTestWindow Window{64, 64};
    TextureRegistry Textures;
    CreatureRegistry Manager;
    Texture* Skin = nullptr;
};

} // namespace

TEST(CreatureDrawing, PlayerShowsEachLimbsSkinRectangleWhereItStands)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* steve = &scene.Manager.add<Human>(scene.Skin, 1);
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

TEST(CreatureDrawing, LimbsTurnAboutTheirPivotOnLaterFrames)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* steve = &scene.Manager.add<Human>(scene.Skin, 1);
    scene.Draw(*steve); // builds the display lists at rest

    // The left leg straight forward: it turns about the hip at y = -6, so it
    // now covers y -8 to -4 and shows its sole; below, the view is empty.
    steve->leftLeg->rotation = vector3f(-90, 0, 0);
    // The head a quarter turn about y: its right side faces the viewer.
    steve->head->rotation = vector3f(0, 90, 0);
    scene.Draw(*steve);
    EXPECT_EQ(scene.At(2.5f, -5.5f), Magenta) << "sole, in front of the body";
    EXPECT_EQ(scene.At(2.5f, -11.5f), Black) << "where the leg hung";
    EXPECT_EQ(scene.At(-2.5f, -11.5f), Yellow) << "the other leg stays";
    EXPECT_EQ(scene.At(0.5f, 10.5f), Cyan) << "head turned";
}

TEST(CreatureDrawing, SkinIsBoundOncePerMobWhileCached)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* creeper = &scene.Manager.add<Creeper>(scene.Skin, 1);
    // As the frame loop does: caching on around the drawing of each frame.
    scene.Textures.setBindCache(true);
    scene.Draw(*creeper);
    scene.Textures.setBindCache(false);
    const std::uint64_t before = scene.Textures.bindCalls();
    scene.Textures.setBindCache(true);
    scene.Draw(*creeper);
    scene.Textures.setBindCache(false);
    EXPECT_EQ(scene.Textures.bindCalls() - before, 1u) << "the mob binds, its six limbs find it bound";
    EXPECT_EQ(scene.At(0.5f, 10.5f), Red);
}

TEST(CreatureDrawing, WithoutSkinTheBoxesAreWhite)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* steve = &scene.Manager.add<Human>(nullptr, 1);
    const std::uint64_t before = scene.Textures.bindCalls();
    scene.Draw(*steve);
    EXPECT_EQ(scene.Textures.bindCalls(), before) << "nothing bound";
    EXPECT_EQ(scene.At(0.5f, 10.5f), White);
    EXPECT_EQ(scene.At(5.5f, 0.5f), White);
    EXPECT_EQ(scene.At(12.5f, 0.5f), Black);
}

TEST(CreatureDrawing, MobWithoutLimbsDrawsNothing)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* empty = &scene.Manager.add<Creature>(scene.Textures.acquire("mob/char.png"));
    const std::uint64_t before = scene.Textures.bindCalls();
    scene.Draw(*empty);
    EXPECT_EQ(scene.Textures.bindCalls(), before);
    EXPECT_EQ(scene.At(0.5f, 0.5f), Black);
}

TEST(CreatureDrawing, StartUpLoadsTheSkinsThroughTheRealLoader)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    TempDir app;
    ScopedEnv appDir("LUMBRA_APP_DIR", app.Path());
    TempDir game;
    ASSERT_TRUE(makeFolders(game / "bin/"));
    // No game archive is mounted, so the skins come from the data folder's
    // pictures; the zombie's is missing.
    ASSERT_TRUE(WriteSkinPng(app / "Lumbra_Data/Images/mob/char.png", 1));
    ASSERT_TRUE(WriteSkinPng(app / "Lumbra_Data/Images/mob/creeper.png", 2));
    ASSERT_TRUE(WriteSkinPng(app / "skins/me.png", 2));

    for (const bool custom : {false, true}) {
        SCOPED_TRACE(custom ? "own skin" : "game skin");
        CapturedErrorLog log;
        MobScene scene(false);
        ASSERT_TRUE(scene.Ok());
        Settings settings;
        settings.minecraftDir = game.Path();
        settings.mobName = "steve";
        settings.useCustomSteveSkin = custom;
        settings.customSteveSkin = app / "skins/me.png";
        Creature* shown = createCreatures(scene.Manager, settings, nullptr, scene.Textures);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(scene.Manager.count(), 3);
        auto* steve = dynamic_cast<Human*>(shown);
        ASSERT_NE(steve, nullptr);
        ASSERT_NE(steve->texture, nullptr);
        const std::string steveSkin = custom ? app / "skins/me.png" : "mob/char.png";
        EXPECT_EQ(steve->texture->name(), steveSkin);
        EXPECT_EQ(scene.Textures.entry(steve->texture->index).refCount, 7);
        EXPECT_EQ(steve->head->scale, custom ? 2 : 1);

        Creature* zombie = scene.Manager.findByName("Zombie");
        ASSERT_NE(zombie, nullptr);
        EXPECT_EQ(zombie->texture, nullptr) << "its skin is missing";
        const std::vector<std::string> errors = log.Errors();
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
            return e.find("mob/zombie.png") != std::string::npos;
        })) << "the missing skin is reported";

        Creature* creeper = scene.Manager.findByName("Creeper");
        ASSERT_NE(creeper, nullptr);
        ASSERT_NE(creeper->texture, nullptr);
        EXPECT_EQ(creeper->limb(0)->scale, 2) << "a 128-pixel skin is read at scale 2";

        scene.Draw(*steve);
        EXPECT_EQ(scene.At(0.5f, 10.5f), Red) << "head front";
        EXPECT_EQ(scene.At(0.5f, 0.5f), Green) << "body front";
        EXPECT_EQ(scene.At(2.5f, -11.5f), Yellow) << "leg front";
        scene.Draw(*creeper);
        EXPECT_EQ(scene.At(0.5f, 10.5f), Red) << "creeper head front";
        scene.Draw(*zombie);
        EXPECT_EQ(scene.At(0.5f, 10.5f), White) << "untextured zombie";
    }
}

TEST(CreatureDrawing, FreeingAMobDeletesTheDisplayListsOfItsLimbs)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    MobScene scene;
    ASSERT_TRUE(scene.Ok());
    auto* creeper = &scene.Manager.add<Creeper>(scene.Skin, 1);
    scene.Draw(*creeper);
    std::vector<GLuint> lists;
    for (const auto& limb : creeper->limbs)
        lists.push_back(limb->displayList);
    for (GLuint list : lists)
        ASSERT_TRUE(glIsList(list)) << list;
    scene.Manager.clear();
    for (GLuint list : lists)
        EXPECT_FALSE(glIsList(list)) << list;
    // The creeper had taken over the scene's reference: the skin went with it.
    EXPECT_EQ(scene.Textures.entry(0).refCount, 0);
    EXPECT_EQ(scene.Textures.entry(0).texture, nullptr);
}
