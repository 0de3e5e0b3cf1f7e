#include "engine/engine_setup.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "assets/zip_file_system.h"
#include "audio/music_library.h"
#include "audio/sound_thread.h"
#include "diag/error_log.h"
#include "engine/app_context.h"
#include "engine/backgrounds.h"
#include "engine/engine_state.h"
#include "engine/scheduler.h"
#include "engine/subtitles.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "platform/user_notice.h"
#include "render/camera.h"
#include "render/font_manager.h"
#include "render/ogl_helper.h"
#include "render/sample_choice.h"
#include "render/soft_timer.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "scene/block_types.h"
#include "scene/mob_manager.h"
#include "scene/mob_setup.h"
#include "settings/checked_lists.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <exception>
#include <memory>
#include <string>

namespace {

// Loading the terrain picture refreshes its compressed cache copy.
void RefreshTerrainCache()
{
    std::string terrain = "Lumbra_Data/Images/terrain.png";
    if (FIBITMAP* bitmap = LoadImageFile(terrain))
        FreeImage_Unload(bitmap);
}

void MountArchives(const TEngineState& engine)
{
    if (engine.context.archives && engine.GameFolderValid)
        MountGameFiles(*engine.context.archives, engine.context.settings);
}

void LoadRandomScreens(CheckedLists& lists)
{
    if (!loadCheckedList(lists.randomScreens, DataFolder() + "randomscreens.dat"))
        BuildDefaultRandomScreens(lists.randomScreens.get());
}

// The Samples setting, or the renderer's choice when it holds a count the view cannot ask for.
std::int32_t SamplesAsked(const TOptions& settings)
{
    const std::int32_t setting = settings.Samples;
    if (IsSampleSetting(setting))
        return setting;
    AddToErrorLog("Samples=" + std::to_string(setting) +
                      " is none of -1 (automatic), 0, 2, 4 or 8: the samples that fit the renderer are used",
                  false);
    return AutomaticSamples;
}

void MakeView(TOGL_Helper& view, const TOptions& settings, QWindow* window, std::int32_t width,
              std::int32_t height)
{
    try {
        ApplyBackgroundColour(view, settings);
        view.Init(window, width, height, SamplesAsked(settings));
        view.SetVSync(true);
        CheckGLError("SSSetup(1)");
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("OGL Helper - ") + error.what());
    }
}

void MakeFontsAndAtlas(TEngineState& engine)
{
    engine.Fonts = std::make_unique<TOGL_FontManager>(MakeAbsolutePath("Lumbra_Data/Fonts/"),
                                                      engine.context.textures.get());
    engine.SplashFont = engine.Fonts->GetFont("Minecraft");
    if (!engine.Fonts->LastError.empty())
        ShowMessageBox("Error", "Error: " + engine.Fonts->LastError);
    CheckGLError("SSSetup(2)");

    try {
        AddGapsToAtlas(*engine.context.textures, engine.context.archives.get(), "terrain.png",
                       engine.SceneMipmaps);
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("AddGapsToAtlas - ") + error.what());
    }
    engine.Subtitle.Colour = ColourToVector(engine.context.settings.STColours[0]);
    engine.Subtitle.ShadowColour = ColourToVector(engine.context.settings.STColours[1]);
    LoadSubtitleLines(engine);
}

void LoadListsAndMusic(bool fullStartup, const TOptions& settings, CheckedLists& lists, TSoundThread* music)
{
    if (fullStartup) {
        // Each stays empty without its file.
        loadCheckedList(lists.backgrounds, DataFolder() + "backgroundlist.dat");
        loadCheckedList(lists.terrains, DataFolder() + "terrainlist.dat");
        loadCheckedList(lists.music, DataFolder() + "musiclist.dat");
        loadCheckedList(lists.customMusic, DataFolder() + "custommusiclist.dat");
    }
    StartMusic(music, settings, lists, true);
}

void MakeBlocksAndCreatures(TEngineState& engine)
{
    engine.Camera = std::make_unique<TCamera>();
    engine.context.settings.Quality = false;
    CheckGLError("SSSetup(3)");

    if (!LoadBlockTypes(engine.context.blockTypes, DataFolder() + "blocktypes.dat"))
        LoadBlockTypes(engine.context.blockTypes, DataFolder() + "blocktypesDef.dat");
    // Creatures of an earlier run go first; CreateMobs makes the new ones
    // when the game folder is valid and gives the one to show first.
    if (engine.context.creatures)
        engine.context.creatures->Clear();
    engine.ShownMob = nullptr;
    if (engine.context.creatures && engine.GameFolderValid)
        engine.ShownMob = CreateMobs(*engine.context.creatures, engine.context.settings,
                                     engine.context.archives.get(), *engine.context.textures);
    CheckGLError("SSSetup(4)");

    engine.blocks.build(engine.context.blockTypes, *engine.context.textures);
    CheckGLError("SSSetup(5)");
}

// The desktop is captured before the saver window covers it. Show mode keeps
// the capture for the whole run (the registry frees it at shutdown); a
// preview keeps it only until its first scene has taken it, so it is grabbed
// once and captured anew at each later scene set-up.
void FirstScene(TEngineState& engine)
{
    TOGL_Texture* capture = nullptr;
    const TOptions& settings = engine.context.settings;
    if (settings.EnableBackground && settings.DesktopBackground &&
        AnySceneUsesBackground(settings, engine.context.lists.randomScreens.get()))
        capture = DesktopTexture(*engine.context.textures);
    SetupScreensaver(engine, engine.RunMode == 2, false);
    if (capture && engine.RunMode != 2)
        capture->Release();
    glBindTexture(GL_TEXTURE_2D, 0);
    CheckGLError("SSSetup(6)");
    if (engine.view.multisample()) {
        glEnable(0x809D); // GL_MULTISAMPLE_ARB
        glEnable(0x809E); // GL_SAMPLE_ALPHA_TO_COVERAGE_ARB
    }
    CheckGLError("SSSetup(7)");
}

// The music stops and forgets its songs; the dialog's next preview starts it again.
void EmptyMusic(TSoundThread* music)
{
    if (!music)
        return;
    music->SetStopped(true);
    music->ClearList(0);
    music->ClearList(1);
    music->SelectList(1);
    music->SetStopped(false);
}
} // namespace

EngineRun::EngineRun(AppContext& context, bool freeListsAtEnd)
    : Context(context), FreeListsAtEnd(freeListsAtEnd)
{
}

EngineRun::~EngineRun()
{
    try {
        EndEngineRun(*this, FreeListsAtEnd);
    } catch (...) {
        // Already unwinding: what could be freed has been, and the entry reports the failure.
        Engine.reset();
        View.reset();
    }
}

void EndEngineRun(EngineRun& run, bool freeLists)
{
    // No engine: its shutdown emptied the registry already.
    TOGL_TextureSystem* textures = run.Engine ? run.Context.textures.get() : nullptr;
    TMob_Manager* creatures = run.Engine ? run.Context.creatures.get() : nullptr;
    // Nothing is drawn any more: the engine's shutdown and what the context
    // holds are freed with the view's context current, without the window.
    if (run.View)
        run.View->MakeCurrentForRelease();
    EngineShutdown(run, freeLists);
    if (creatures)
        creatures->Clear();
    if (textures)
        textures->Clear();
    run.View.reset();
}

void SSSetup(EngineRun& run, QWindow* window, std::int32_t width, std::int32_t height, std::uint8_t runMode,
             bool fullStartup, FramePresenter presenter)
{
    if (run.Engine)
        EngineShutdown(run, false);
    AppContext& context = run.Context;
    // A fresh view for every start; the engine's state draws with it.
    run.View = std::make_unique<TOGL_Helper>();
    run.View->setFrameClock(context.frameClock.get());
    run.View->setPresenter(std::move(presenter));
    run.Engine = std::make_unique<TEngineState>(context, *run.View);
    TEngineState& engine = *run.Engine;
    engine.RunMode = runMode;
    engine.GameFolderValid = IsMinecraftDirValid(context.settings.MinecraftDir);

    RefreshTerrainCache();
    if (fullStartup) {
        MountArchives(engine);
        LoadRandomScreens(context.lists);
    }
    MakeView(engine.view, context.settings, window, width, height);
    MakeFontsAndAtlas(engine);
    LoadListsAndMusic(fullStartup, context.settings, context.lists, context.music.get());
    MakeBlocksAndCreatures(engine);
    FirstScene(engine);
    context.frameClock->Update();
}

void EngineShutdown(EngineRun& run, bool freeLists)
{
    if (!run.Engine)
        return;
    TEngineState& engine = *run.Engine;
    // What the start-up made, in the reverse order.
    FreeSceneObjects(engine);
    engine.blocks.free();
    engine.CubeBlock = nullptr;
    engine.LogoBlock = nullptr;
    engine.Camera.reset();
    engine.SplashFont = nullptr;
    engine.Fonts.reset();
    if (freeLists)
        engine.context.lists.clear();
    // The creatures hold skin references: they go before the registry is emptied.
    if (engine.context.creatures)
        engine.context.creatures->Clear();
    engine.ShownMob = nullptr;
    engine.context.textures->Clear();
    engine.BackgroundTexture = nullptr;
    if (!freeLists)
        EmptyMusic(engine.context.music.get());
    run.Engine.reset();
}
