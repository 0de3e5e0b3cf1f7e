#include "engine/engine_setup.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/terrain_atlas.h"
#include "assets/zip_file_system.h"
#include "audio/music_library.h"
#include "audio/sound_thread.h"
#include "diag/error_log.h"
#include "engine/backgrounds.h"
#include "engine/engine_state.h"
#include "engine/scheduler.h"
#include "engine/subtitles.h"
#include "platform/app_paths.h"
#include "platform/user_notice.h"
#include "render/camera.h"
#include "render/font_manager.h"
#include "render/ogl_helper.h"
#include "render/soft_timer.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "scene/block_types.h"
#include "scene/falling_blocks.h"
#include "scene/logo.h"
#include "scene/mob_manager.h"
#include "scene/mob_setup.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <exception>
#include <string>

namespace {

// A list made and loaded from its file in the data folder; it stays empty without the file.
TCheckedFileList* LoadList(const char* fileName, bool* loaded = nullptr)
{
    auto* list = new TCheckedFileList();
    bool ok = list->LoadFromFile(DataFolder() + fileName);
    if (loaded)
        *loaded = ok;
    return list;
}

void FreeList(TCheckedFileList*& list)
{
    delete list;
    list = nullptr;
}

void CreateCreatures()
{
    // Creatures of an earlier run go first; CreateMobs makes the new ones
    // when the game folder is valid and gives the one to show first.
    if (MobManager)
        MobManager->Clear();
    ShownMob = nullptr;
    if (MobManager && IsMinecraftDirValid(SaverSettings.MinecraftDir))
        ShownMob = CreateMobs(SaverSettings);
}
} // namespace

void SSSetup(QWindow* window, std::int32_t width, std::int32_t height, std::uint8_t runMode, bool fullStartup,
             bool multisample)
{
    // 1: refreshes the terrain picture's cache copy.
    {
        std::string terrain = "Lumbra_Data/Images/terrain.png";
        if (FIBITMAP* bitmap = LoadImageFile(terrain))
            FreeImage_Unload(bitmap);
    }
    EngineRunMode = runMode;
    if (fullStartup && ZipFileSystem && IsMinecraftDirValid(SaverSettings.MinecraftDir))
        MountGameFiles(*ZipFileSystem, SaverSettings);
    if (fullStartup) {
        bool loaded = false;
        delete RandomScreenList;
        RandomScreenList = LoadList("randomscreens.dat", &loaded);
        if (!loaded)
            BuildDefaultRandomScreens();
    }

    delete OGLHelper;
    OGLHelper = new TOGL_Helper();
    try {
        ApplyBackgroundColour();
        OGLHelper->Init(window, width, height, multisample);
        OGLHelper->SetVSync(true);
        CheckGLError("SSSetup(1)");
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("OGL Helper - ") + error.what());
    }

    delete FontManager;
    FontManager = new TOGL_FontManager(MakeAbsolutePath("Lumbra_Data/Fonts/"));
    SplashFont = FontManager->GetFont("Minecraft");
    if (!FontManager->LastError.empty())
        ShowMessageBox("Error", "Error: " + FontManager->LastError);
    CheckGLError("SSSetup(2)");

    try {
        AddGapsToAtlas("terrain.png", SceneMipmaps);
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("AddGapsToAtlas - ") + error.what());
    }

    SubtitleColour = ColourToVector(SaverSettings.STColours[0]);
    SubtitleShadowColour = ColourToVector(SaverSettings.STColours[1]);
    LoadSubtitleLines();

    if (fullStartup) {
        delete BackgroundList;
        BackgroundList = LoadList("backgroundlist.dat");
        delete TerrainList;
        TerrainList = LoadList("terrainlist.dat");
        delete MusicList;
        MusicList = LoadList("musiclist.dat");
        delete CustomMusicList;
        CustomMusicList = LoadList("custommusiclist.dat");
    }
    StartMusic(true);

    delete Camera;
    Camera = new TCamera();
    SaverSettings.Quality = false;
    CheckGLError("SSSetup(3)");

    if (!LoadBlockTypes(DataFolder() + "blocktypes.dat"))
        LoadBlockTypes(DataFolder() + "blocktypesDef.dat");
    CreateCreatures();
    CheckGLError("SSSetup(4)");

    BuildBlocks();
    CheckGLError("SSSetup(5)");

    if (SaverSettings.EnableBackground && SaverSettings.DesktopBackground && AnySceneUsesBackground()) {
        // Captured before the saver window covers the desktop. Show mode keeps
        // this reference for the whole run (the registry frees the capture at
        // shutdown); the previews capture anew at every scene set-up.
        TOGL_Texture* capture = DesktopTexture();
        if (capture && EngineRunMode != 2)
            TextureSystem->ReleaseTexture(capture);
    }
    SetupScreensaver(EngineRunMode == 2, false);
    glBindTexture(GL_TEXTURE_2D, 0);
    CheckGLError("SSSetup(6)");
    if (OGLHelper->Multisample) {
        glEnable(0x809D); // GL_MULTISAMPLE_ARB
        glEnable(0x809E); // GL_SAMPLE_ALPHA_TO_COVERAGE_ARB
    }
    CheckGLError("SSSetup(7)");
    if (GlobalTimer)
        GlobalTimer->Update();
}

void EngineShutdown(bool freeLists)
{
    delete FallingBlocks;
    FallingBlocks = nullptr;
    FreeBlocks();
    CubeBlock = nullptr;
    LogoBlock = nullptr;
    delete Logo;
    Logo = nullptr;
    delete Camera;
    Camera = nullptr;
    delete FontManager;
    FontManager = nullptr;
    SplashFont = nullptr;
    if (freeLists) {
        FreeList(BackgroundList);
        FreeList(TerrainList);
        FreeList(RandomScreenList);
        FreeList(MusicList);
        FreeList(CustomMusicList);
    }
    // The creatures hold skin references: they go before the registry is emptied.
    if (MobManager)
        MobManager->Clear();
    ShownMob = nullptr;
    if (TextureSystem)
        TextureSystem->Clear();
    BackgroundTexture = nullptr;
    if (!freeLists && SoundThread) {
        SoundThread->SetStopped(true);
        SoundThread->ClearList(0);
        SoundThread->ClearList(1);
        SoundThread->SelectList(1);
        SoundThread->SetStopped(false);
    }
}
