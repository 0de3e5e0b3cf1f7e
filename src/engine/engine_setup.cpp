#include "engine/engine_setup.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "assets/archive_stack.h"
#include "audio/music_library.h"
#include "audio/music_thread.h"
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
#include "render/font_cache.h"
#include "render/gl_view.h"
#include "render/sample_choice.h"
#include "render/frame_clock.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "scene/block_types.h"
#include "scene/creature_registry.h"
#include "scene/creature_setup.h"
#include "settings/checked_lists.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <exception>
#include <memory>
#include <string>

namespace lumbra::inline engine {

namespace {

// Loading the terrain picture refreshes its compressed cache copy.
void refreshTerrainCache()
{
    std::string terrain = "Lumbra_Data/Images/terrain.png";
    loadImageFile(terrain);
}

void mountArchives(const EngineState& engine)
{
    if (engine.context.archives && engine.gameFolderValid)
        mountGameFiles(*engine.context.archives, engine.context.settings);
}

void loadRandomScreens(CheckedLists& lists)
{
    if (!loadCheckedList(lists.randomScreens, dataFolder() + "randomscreens.dat"))
        buildDefaultRandomScreens(lists.randomScreens.get());
}

// The Samples setting, or the renderer's choice when it holds a count the view cannot ask for.
std::int32_t samplesAsked(const Settings& settings)
{
    const std::int32_t setting = settings.samples;
    if (isSampleSetting(setting))
        return setting;
    reportProblem("Samples=" + std::to_string(setting) +
                      " is none of -1 (automatic), 0, 2, 4 or 8: the samples that fit the renderer are used",
                  false);
    return kAutomaticSamples;
}

void makeView(GlView& view, const Settings& settings, QWindow* window, std::int32_t width,
              std::int32_t height)
{
    try {
        applyBackgroundColour(view, settings);
        view.initialise(window, width, height, samplesAsked(settings));
        view.setVSync(true);
        checkGlError("SSSetup(1)");
    } catch (const std::exception& error) {
        reportProblem(std::string("OGL Helper - ") + error.what());
    }
}

void makeFontsAndAtlas(EngineState& engine)
{
    engine.fonts = std::make_unique<FontCache>(makeAbsolutePath("Lumbra_Data/Fonts/"),
                                                      engine.context.textures.get());
    engine.splashFont = engine.fonts->font("Minecraft");
    if (!engine.fonts->lastError.empty())
        showMessageBox("Error", "Error: " + engine.fonts->lastError);
    checkGlError("SSSetup(2)");

    try {
        // Without an atlas the data folder's picture stands in, which takes the fixed green.
        engine.terrainColours = TerrainColours::FixedGreen;
        engine.terrainColours = addGapsToAtlas(*engine.context.textures, engine.context.archives.get(),
                                               "terrain.png", engine.sceneMipmaps);
    } catch (const std::exception& error) {
        reportProblem(std::string("AddGapsToAtlas - ") + error.what());
    }
    engine.subtitle.colour = colourToVector(engine.context.settings.stColours[0]);
    engine.subtitle.shadowColour = colourToVector(engine.context.settings.stColours[1]);
    loadSubtitleLines(engine);
}

void loadListsAndMusic(bool fullStartup, const Settings& settings, CheckedLists& lists, MusicThread* music)
{
    if (fullStartup) {
        // Each stays empty without its file.
        loadCheckedList(lists.backgrounds, dataFolder() + "backgroundlist.dat");
        loadCheckedList(lists.terrains, dataFolder() + "terrainlist.dat");
        loadCheckedList(lists.music, dataFolder() + "musiclist.dat");
        loadCheckedList(lists.customMusic, dataFolder() + "custommusiclist.dat");
    }
    startMusic(music, settings, lists, true);
}

void makeBlocksAndCreatures(EngineState& engine)
{
    engine.camera = std::make_unique<Camera>();
    engine.context.settings.quality = false;
    checkGlError("SSSetup(3)");

    if (!loadBlockTypes(engine.context.blockTypes, dataFolder() + "blocktypes.dat"))
        loadBlockTypes(engine.context.blockTypes, dataFolder() + "blocktypesDef.dat");
    // Creatures of an earlier run go first; createCreatures makes the new ones
    // when the game folder is valid and gives the one to show first.
    if (engine.context.creatures)
        engine.context.creatures->clear();
    engine.shownMob = nullptr;
    if (engine.context.creatures && engine.gameFolderValid)
        engine.shownMob = createCreatures(*engine.context.creatures, engine.context.settings,
                                     engine.context.archives.get(), *engine.context.textures);
    checkGlError("SSSetup(4)");

    engine.blocks.build(engine.context.blockTypes, *engine.context.textures, engine.terrainColours);
    checkGlError("SSSetup(5)");
}

// The desktop is captured before the saver window covers it. Show mode keeps
// the capture for the whole run (the registry frees it at shutdown); a
// preview keeps it only until its first scene has taken it, so it is grabbed
// once and captured anew at each later scene set-up.
void firstScene(EngineState& engine)
{
    Texture* capture = nullptr;
    const Settings& settings = engine.context.settings;
    if (settings.enableBackground && settings.desktopBackground &&
        anySceneUsesBackground(settings, engine.context.lists.randomScreens.get()))
        capture = desktopTexture(engine.context);
    chooseAndSetUpScene(engine, engine.runMode == 2, false);
    if (capture && engine.runMode != 2)
        capture->release();
    glBindTexture(GL_TEXTURE_2D, 0);
    checkGlError("SSSetup(6)");
    if (engine.view.multisample()) {
        glEnable(0x809D); // GL_MULTISAMPLE_ARB
        glEnable(0x809E); // GL_SAMPLE_ALPHA_TO_COVERAGE_ARB
    }
    checkGlError("SSSetup(7)");
}

// The music stops and forgets its songs; the dialog's next preview starts it again.
void emptyMusic(MusicThread* music)
{
    if (!music)
        return;
    music->setStopped(true);
    music->clearList(0);
    music->clearList(1);
    music->selectList(1);
    music->setStopped(false);
}
} // namespace

EngineRun::EngineRun(AppContext& context, bool freeListsAtEnd)
    : m_context(context), m_freeListsAtEnd(freeListsAtEnd)
{
}

EngineRun::~EngineRun()
{
    try {
        endEngineRun(*this, m_freeListsAtEnd);
    } catch (...) {
        // Already unwinding: what could be freed has been, and the entry reports the failure.
        m_engine.reset();
        m_view.reset();
    }
}

void endEngineRun(EngineRun& run, bool freeLists)
{
    // No engine: its shutdown emptied the registry already.
    TextureRegistry* textures = run.m_engine ? run.m_context.textures.get() : nullptr;
    CreatureRegistry* creatures = run.m_engine ? run.m_context.creatures.get() : nullptr;
    // Nothing is drawn any more: the engine's shutdown and what the context
    // holds are freed with the view's context current, without the window.
    if (run.m_view)
        run.m_view->makeCurrentForRelease();
    stopEngine(run, freeLists);
    if (creatures)
        creatures->clear();
    if (textures)
        textures->clear();
    run.m_view.reset();
}

void startEngine(EngineRun& run, QWindow* window, std::int32_t width, std::int32_t height, std::uint8_t runMode,
             bool fullStartup, FramePresenter presenter, NativeGlSurface* nativeSurface)
{
    if (run.m_engine)
        stopEngine(run, false);
    AppContext& context = run.m_context;
    // A fresh view for every start; the engine's state draws with it.
    run.m_view = std::make_unique<GlView>();
    run.m_view->setFrameClock(context.frameClock.get());
    run.m_view->setPresenter(std::move(presenter));
    run.m_view->setNativeSurface(nativeSurface);
    run.m_engine = std::make_unique<EngineState>(context, *run.m_view);
    EngineState& engine = *run.m_engine;
    engine.runMode = runMode;
    engine.gameFolderValid = isMinecraftDirValid(context.settings.minecraftDir);

    refreshTerrainCache();
    if (fullStartup) {
        mountArchives(engine);
        loadRandomScreens(context.lists);
    }
    makeView(engine.view, context.settings, window, width, height);
    makeFontsAndAtlas(engine);
    loadListsAndMusic(fullStartup, context.settings, context.lists, context.music.get());
    makeBlocksAndCreatures(engine);
    firstScene(engine);
    context.frameClock->tick();
}

void stopEngine(EngineRun& run, bool freeLists)
{
    if (!run.m_engine)
        return;
    EngineState& engine = *run.m_engine;
    // What the start-up made, in the reverse order.
    freeSceneObjects(engine);
    engine.blocks.free();
    engine.cubeBlock = nullptr;
    engine.logoBlock = nullptr;
    engine.camera.reset();
    engine.splashFont = nullptr;
    engine.fonts.reset();
    if (freeLists)
        engine.context.lists.clear();
    // The creatures hold skin references: they go before the registry is emptied.
    if (engine.context.creatures)
        engine.context.creatures->clear();
    engine.shownMob = nullptr;
    engine.context.textures->clear();
    engine.backgroundTexture = nullptr;
    if (!freeLists)
        emptyMusic(engine.context.music.get());
    run.m_engine.reset();
}

} // namespace lumbra::inline engine
