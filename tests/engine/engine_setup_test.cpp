#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/archive_stack.h"
#include "audio/playlist.h"
#include "audio/music_thread.h"
#include "engine/engine_setup.h"
#include "engine/engine_state.h"
#include "engine/frame_loop.h"
#include "engine_test_support.h"
#include "game_folder.h"
#include "render/camera.h"
#include "render/font_cache.h"
#include "render/gl_view.h"
#include "render/sample_choice.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "scene/block_types.h"
#include "scene/creature.h"
#include "scene/creature_registry.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

using namespace lumbra;

namespace
{

using EngineSetupTest = EngineTest;

std::vector<CheckedList*> TheFiveLists(const CheckedLists& lists)
{
    return {lists.backgrounds.get(), lists.terrains.get(), lists.randomScreens.get(), lists.music.get(),
            lists.customMusic.get()};
}

TEST_F(EngineSetupTest, WhatIsMountedAndWhichCreaturesExistDependOnTheGameFolder)
{
    struct Case {
        const char* Name;
        bool Bin;
        std::string TexturePack;
        int Archives;
        int Creatures;
        std::string Report; // the one message in the error log, or empty for none
        std::string JarBytes = "<game>";
    };
    const std::string jar = GameDir() + "bin/minecraft.jar";
    const std::vector<Case> cases = {
        {"valid folder", true, "", 1, 3, ""},
        {"a pack that exists", true, "pack.zip", 2, 3, ""},
        // A pack the player removed is ignored without a report: no log file at every start.
        {"a pack file that is missing", true, "gone.zip", 1, 3, ""},
        {"a pack named by a path", true, "../bin/minecraft.jar", 1, 3,
         "Texture pack is not a file name: <../bin/minecraft.jar>"},
        {"a pack named by a path inside the pack folder", true, "sub/pack.zip", 1, 3,
         "Texture pack is not a file name: <sub/pack.zip>"},
        {"the pack folder itself", true, "..", 1, 3, "Texture pack is not a file name: <..>"},
        {"a pack that is no zip", true, "junk.zip", 1, 3,
         "Unable to open archive: <" + GameDir() + "texturepacks/junk.zip>"},
        {"an empty game archive", true, "", 0, 3, "Unable to open archive: <" + jar + ">", ""},
        {"a game archive of random bytes", true, "pack.zip", 1, 3, "Unable to open archive: <" + jar + ">",
         HexBytes("8E 1F 00 D3 50 4B 77 A0 C1 09 FF 3C 5A 00 12 9B")},
        {"no bin folder", false, "pack.zip", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::filesystem::remove_all(GameDir());
        GameFolderOptions options;
        options.Packs.push_back(TexturePackOptions{});
        MakeGame(options);
        WriteTestFile(GameDir() + "texturepacks/junk.zip", "no zip archive");
        if (c.JarBytes != "<game>")
            WriteTestFile(jar, c.JarBytes);
        if (!c.Bin)
            std::filesystem::remove_all(GameDir() + "bin");
        Options().texturePack = c.TexturePack;
        Options().mode = 1;
        Options().mode1BlockType = 1;
        Options().enableBackground = false;
        Registries->zips().clear();
        Log.clearErrors();
        Start();
        EXPECT_EQ(Registries->zips().count(), c.Archives);
        EXPECT_EQ(Registries->context().creatures->count(), c.Creatures);
        EXPECT_EQ(Engine().shownMob != nullptr, c.Creatures > 0);
        // The cube is drawn in every case, from the data folder's terrain picture without the game.
        ASSERT_NE(Engine().cubeBlock, nullptr);
        Frame(0.02);
        EXPECT_GT(DrawnPixels(), 50);
        // Skins the damaged archive would have given are missing, and say so; the report asked for comes first.
        if (c.Report.empty())
            EXPECT_FALSE(Log.hasErrors()) << (Log.hasErrors() ? Log.errors()[0] : "");
        else
            EXPECT_TRUE(!Log.errors().empty() && Log.errors()[0].rfind(c.Report, 0) == 0)
                << (Log.hasErrors() ? Log.errors()[0] : "<nothing>");
        stopEngine(*Run, true);
        Started = false;
    }
}

TEST_F(EngineSetupTest, ThePlayerCharacterSkinAndTheFirstCreatureShown)
{
    MakeGame();
    ASSERT_TRUE(WritePng(AppDir / "own_skin.png", Skin("char", 0)));
    struct Case {
        const char* Name;
        bool UseCustom;
        std::string CustomSkin;
        std::string MobName;
        std::string ExpectedSkin;
        int ExpectedShown; // index in the context's creatures
    };
    const std::vector<Case> cases = {
        {"game skin", false, AppDir / "own_skin.png", "", "mob/char.png", 0},
        {"own skin", true, AppDir / "own_skin.png", "", AppDir / "own_skin.png", 0},
        {"own skin missing", true, AppDir / "missing.png", "", "mob/char.png", 0},
        {"own skin not named", true, "", "", "mob/char.png", 0},
        {"a name no creature has", false, "", "Nobody", "mob/char.png", 0},
        {"the creeper, ignoring case", false, "", "cREEPER", "mob/char.png", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Options().useCustomSteveSkin = c.UseCustom;
        Options().customSteveSkin = c.CustomSkin;
        Options().mobName = c.MobName;
        Start();
        ASSERT_EQ(Registries->context().creatures->count(), 3);
        Creature* human = Registries->context().creatures->creature(0);
        ASSERT_NE(human->texture, nullptr);
        EXPECT_EQ(human->texture->name(), c.ExpectedSkin);
        EXPECT_EQ(Engine().shownMob, Registries->context().creatures->creature(c.ExpectedShown));
        stopEngine(*Run, true);
        Started = false;
    }
}

TEST_F(EngineSetupTest, ShutdownKeepingTheListsLetsAPartialStartUseThem)
{
    MakeGame();
    Options().mode = 0;
    Start();
    const std::vector<CheckedList*> lists = TheFiveLists(Lists());
    for (CheckedList* list : lists)
        ASSERT_NE(list, nullptr);
    // The default scene list, since the data folder has no "randomscreens.dat".
    EXPECT_EQ(Lists().randomScreens->count(), 6);

    stopEngine(*Run, false);
    EXPECT_EQ(TheFiveLists(Lists()), lists);
    // The camera, the fonts, the scene objects and the background went with the engine's state.
    EXPECT_EQ(Run->engine(), nullptr);
    EXPECT_EQ(Registries->context().creatures->count(), 0);
    EXPECT_TRUE(Registries->context().textures->entries().empty());

    // The configuration dialog changed the list meanwhile; a partial start reads no file.
    WriteList("randomscreens.dat", {{"Rotating Cube", true}});
    Lists().randomScreens->clear();
    Lists().randomScreens->add("Mob Profile", true);
    Start(false, 0);
    EXPECT_EQ(TheFiveLists(Lists()), lists);
    EXPECT_EQ(Engine().currentScene, SceneMobProfile);
    EXPECT_EQ(Engine().runMode, 0);
    Frame(0.02);
    EXPECT_GT(DrawnPixels(), 0);

    stopEngine(*Run, true);
    Started = false;
    for (CheckedList* list : TheFiveLists(Lists()))
        EXPECT_EQ(list, nullptr);
}

TEST_F(EngineSetupTest, AFullStartReadsTheListFiles)
{
    MakeGame();
    WriteList("randomscreens.dat", {{"Blockfield", false}, {"Mob Profile", true}});
    WriteList("musiclist.dat", {{"resources/music/calm1.ogg", false}});
    WriteList("backgroundlist.dat", {{"a.png", true}, {"b.png", false}});
    Options().mode = 0;
    Options().enableBackground = false;
    Start();
    EXPECT_EQ(Engine().currentScene, SceneMobProfile);
    EXPECT_EQ(Lists().randomScreens->count(), 2);
    EXPECT_EQ(Lists().music->item(0), (CheckedListItem{"resources/music/calm1.ogg", false}));
    EXPECT_EQ(Lists().backgrounds->count(), 2);
    EXPECT_EQ(Lists().terrains->count(), 0);
    EXPECT_EQ(Lists().customMusic->count(), 0);
}

TEST_F(EngineSetupTest, ShuttingDownTwiceAndStartingAgainWorks)
{
    MakeGame();
    Options().mode = 6;
    Start();
    Frame(0.02);
    const int firstFrame = DrawnPixels();
    EXPECT_GT(firstFrame, 0);

    for (bool freeLists : {false, true}) {
        SCOPED_TRACE(freeLists);
        // The creatures give their skins back before the registry frees every texture.
        stopEngine(*Run, freeLists);
        stopEngine(*Run, freeLists);
        EXPECT_EQ(Registries->context().creatures->count(), 0);
        EXPECT_TRUE(Registries->context().textures->entries().empty());
        // The shown creature, the logo and the falling blocks went with the engine's state.
        EXPECT_EQ(Run->engine(), nullptr);

        Start(true, 2);
        ASSERT_EQ(Registries->context().creatures->count(), 3);
        ASSERT_NE(Engine().shownMob, nullptr);
        // Each skin is held by its creature and its limbs only: nothing of the earlier run is left.
        for (int i = 0; i < Registries->context().creatures->count(); ++i) {
            Creature* mob = Registries->context().creatures->creature(i);
            ASSERT_NE(mob->texture, nullptr);
            const std::int32_t index = Registries->context().textures->find(mob->texture->name());
            ASSERT_GE(index, 0);
            EXPECT_EQ(Registries->context().textures->entry(index).refCount, 1 + mob->limbCount())
                << mob->texture->name();
        }
        Frame(0.02);
        // The limbs swing, so the outline differs a little from frame to frame.
        EXPECT_NEAR(DrawnPixels(), firstFrame, firstFrame / 10);
    }
}

TEST_F(EngineSetupTest, ABackgroundPictureIsShownAgainAfterEveryReopeningOfThePreview)
{
    MakeGame();
    const std::string picture = AppDir / "back.png";
    ASSERT_TRUE(WritePng(picture, TestPicture(8, 8, Rgba{200, 30, 40, 255}), false));
    WriteList("backgroundlist.dat", {{picture, true}});
    Options().mode = 1;
    Options().mode1BlockType = 1;
    Options().enableBackground = true;
    Options().desktopBackground = false;
    Options().stretchBg = true;
    Options().menuBackground = {false, false};
    Start(true, 0);
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_NE(Engine().backgroundTexture, nullptr);
        int holders = 0;
        for (const TextureEntry& item : Registries->context().textures->entries())
            if (item.texture == Engine().backgroundTexture)
                holders += item.refCount;
        EXPECT_EQ(holders, 1);
        Frame(0.02);
        const std::array<std::uint8_t, 3> corner = ShownPixels()[0];
        EXPECT_NEAR(corner[0], 200, 8);
        EXPECT_NEAR(corner[1], 30, 8);
        EXPECT_NEAR(corner[2], 40, 8);

        // The preview window closes while the dialog stays open, then opens again.
        stopEngine(*Run, false);
        EXPECT_EQ(Run->engine(), nullptr);
        EXPECT_TRUE(Registries->context().textures->entries().empty());
        Start(false, 0);
    }
}

// Makes a music thread the context's for the life of the object.
class ScopedMusicThread
{
public:
    explicit ScopedMusicThread(AppContext& context) : Audio("ALSOFT_DRIVERS", "null"), Context(context)
    {
        Context.music = std::make_unique<MusicThread>(1);
    }
    ~ScopedMusicThread() { Context.music.reset(); }
    MusicThread& Get() { return *Context.music; }

private:
    ScopedEnv Audio; // no sound card needed: the music plays into nothing
    AppContext& Context;
};

TEST_F(EngineSetupTest, ClosingThePreviewEmptiesThePlayListAndReopeningFillsItAgain)
{
    ScopedMusicThread sound(Registries->context());
    ASSERT_TRUE(sound.Get().waitUntilStarted(5000)) << sound.Get().failureMessage();
    Playlist* list = sound.Get().playlist();
    sound.Get().addList(); // list 1, which the configuration dialog adds for samples
    MakeGame();
    Options().soundEffects = true;
    Options().music = true;
    Start(true, 0);
    EXPECT_EQ(list->list(0).size(), 3u);
    EXPECT_EQ(list->currentList(), 0);
    EXPECT_FALSE(list->isStopped());

    stopEngine(*Run, false);
    EXPECT_TRUE(list->list(0).empty());
    EXPECT_TRUE(list->list(1).empty());
    EXPECT_EQ(list->listCount(), 2);
    EXPECT_FALSE(list->isStopped());

    // The dialog unchecked a song meanwhile; the next opening plays from the list as it is then.
    Lists().music->add("resources/music/calm1.ogg", false);
    Start(false, 0);
    EXPECT_EQ(list->list(0).size(), 2u);
    EXPECT_EQ(list->currentList(), 0);
    stopEngine(*Run, true);
    Started = false;
}

TEST_F(EngineSetupTest, TheErrorLogReceivesTheDriverStrings)
{
    MakeGame();
    Start();
    EXPECT_EQ(Log.Version(), View().versionText());
    EXPECT_EQ(Log.Vendor(), View().vendorText());
    EXPECT_EQ(Log.Renderer(), View().rendererText());
    EXPECT_EQ(Log.Extensions(), View().extensionsText());
    EXPECT_EQ(Log.GLSL(), View().glslVersionText());
    EXPECT_NE(Log.Version(), "Unknown");
    EXPECT_FALSE(Log.Version().empty());
    EXPECT_NE(Log.Renderer(), "Unknown");
}

// The Samples setting decides the view's samples. Xvfb offers four, and
// draws with llvmpipe, which gets none when the renderer decides; a count
// the view cannot ask for is reported, and the renderer decides.
TEST_F(EngineSetupTest, TheSamplesSettingDecidesTheViewsSamples)
{
    MakeGame();
    const struct {
        std::int32_t Setting;
        std::int32_t Samples;
        bool Reported;
    } cases[] = {{4, 4, false}, {0, 0, false}, {kAutomaticSamples, 0, false}, {3, 0, true}, {16, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Setting);
        Log.clearErrors();
        Start(true, 2, c.Setting);
        EXPECT_EQ(View().samples(), c.Samples);
        EXPECT_EQ(Log.Samples(), c.Samples);
        EXPECT_EQ(Options().samples, c.Setting) << "the setting stays as stored";
        int reports = 0;
        for (const std::string& error : Log.errors())
            if (error.find("Samples=" + std::to_string(c.Setting)) != std::string::npos)
                ++reports;
        EXPECT_EQ(reports, c.Reported ? 1 : 0);
        View().makeCurrent();
        stopEngine(*Run, true);
        Started = false;
    }
}

TEST_F(EngineSetupTest, StartUpLeavesNoOpenGLErrorsAndSetsItsState)
{
    MakeGame();
    Options().stColours = {0x0000FF, 0x00FF00}; // red, then green (0x00BBGGRR)
    Options().quality = true;
    Options().mode = 2;
    Start(true, 1);
    EXPECT_EQ(Engine().runMode, 1);
    EXPECT_FALSE(Options().quality);
    EXPECT_EQ(Engine().subtitle.colour, (Vector3f{1, 0, 0}));
    EXPECT_EQ(Engine().subtitle.shadowColour, (Vector3f{0, 1, 0}));
    EXPECT_NE(Engine().camera, nullptr);
    EXPECT_NE(Engine().fonts, nullptr);
    EXPECT_NE(Engine().splashFont, nullptr);
    EXPECT_NE(Engine().logo, nullptr);
    EXPECT_GT(Engine().blocks.byType().size(), 1u);
    for (const std::string& error : Log.errors())
        ADD_FAILURE() << error;
}

} // namespace

namespace
{
TEST_F(EngineSetupTest, EachStartGrabsTheDesktopOnceInEveryRunMode)
{
    MakeGame();
    Options().mode = 1;
    Options().enableBackground = true;
    Options().desktopBackground = true;
    Options().menuBackground = {false, false};
    // Every capture puts the picture on the clipboard.
    int grabs = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [&grabs] { ++grabs; });
    for (std::uint8_t runMode : {0, 1, 2}) {
        SCOPED_TRACE(int(runMode));
        grabs = 0;
        Start(true, runMode);
        QCoreApplication::processEvents();
        EXPECT_EQ(grabs, 1);
        ASSERT_NE(Engine().backgroundTexture, nullptr);
        EXPECT_EQ(Engine().backgroundTexture->name(), "Screenshot");
        // Held by the background alone in a preview; show mode keeps its own reference too.
        const std::int32_t index = Registries->context().textures->find("Screenshot");
        ASSERT_GE(index, 0);
        EXPECT_EQ(Registries->context().textures->entry(index).refCount, runMode == 2 ? 2 : 1);
        stopEngine(*Run, true);
        Started = false;
    }
    QObject::disconnect(counting);
}
} // namespace
