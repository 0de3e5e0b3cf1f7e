#include "engine/frame_loop.h"

#include "engine/backgrounds.h"
#include "engine/engine_state.h"
#include "engine/scheduler.h"
#include "engine/subtitles.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/ogl_helper.h"
#include "render/soft_timer.h"
#include "render/texture_system.h"
#include "scene/logo.h"
#include "scene/block_types.h"
#include "scene/falling_blocks.h"
#include "scene/mc_object.h"
#include "scene/mob.h"
#include "scene/mob_manager.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>

bool ShowFrameRate = false;

namespace {
const char* const InvalidGameFolderMessage = "Mode Disabled. Minecraft Directory is Invalid!";

double FrameTime() { return GlobalTimer ? static_cast<double>(GlobalTimer->FrameTime) : 0.0; }

// With multisampling, alpha-to-coverage does the blending's work.
void BlendOn()
{
    if (!OGLHelper->Multisample)
        glEnable(GL_BLEND);
}

void BlendOff()
{
    if (!OGLHelper->Multisample)
        glDisable(GL_BLEND);
}

void PlaceCamera(float z)
{
    if (!Camera)
        return;
    Camera->Position = TVector3f{0, 0, z};
    glLoadIdentity();
    Camera->Apply();
}

void SetBindCache(bool enabled)
{
    if (TextureSystem)
        TextureSystem->SetBindCache(enabled);
}

void RandomSwitch()
{
    // Mode 3 names the removed scene and picks at random like Mode 0, so it switches like it too.
    std::uint8_t mode = EffectiveMode();
    if ((mode != 0 && mode != 3) || SaverSettings.ScrRandomDuration == 0)
        return;
    if (SwitchTime >= SaverSettings.ScrRandomDuration * 60.0) {
        SetupScreensaver(EngineRunMode == 2, true);
        SwitchTime = 0;
        BlockChangeTime = 0;
        SubtitleTime = 0;
        // The time spent setting the scene up does not count as a frame.
        if (GlobalTimer) {
            GlobalTimer->Update();
            GlobalTimer->Update();
        }
    }
    SwitchTime += FrameTime();
}

bool SceneChangesItsObject()
{
    if (CurrentScene == SceneRotatingCube)
        return EffectiveBlockType(SaverSettings.Mode1BlockType) == 0;
    if (CurrentScene == SceneLogo)
        return EffectiveBlockType(SaverSettings.Mode2BlockType) == 0;
    return CurrentScene == SceneMobProfile;
}

void BlockChangeClock()
{
    if (!SceneChangesItsObject() || SaverSettings.RandomDuration[CurrentScene] == 0 || BlockChangeDue)
        return;
    if (BlockChangeTime >= SaverSettings.RandomDuration[CurrentScene]) {
        BlockChangeTime = 0;
        BlockChangeDue = true;
    }
    BlockChangeTime += FrameTime();
}

void DrawRotatingCube()
{
    PlaceCamera(60);
    auto scale = static_cast<float>(SaverSettings.Scale[0]);
    glScalef(scale, scale, scale);
    if (BlockChangeDue) {
        CubeBlock = RandomBlock(CubeBlock);
        BlockChangeDue = false;
    }
    glRotated(SpinAngle, 0, 1, 1);
    glRotatef(SaverSettings.Angles[0], 1, 0, 0);
    BlendOn();
    SetBindCache(true);
    if (CubeBlock)
        CubeBlock->Render();
    SetBindCache(false);
    BlendOff();
}

void DrawLogo()
{
    PlaceCamera(800);
    auto scale = static_cast<float>(SaverSettings.Scale[1]);
    glScalef(scale, scale, scale);
    glPushMatrix();
    glRotatef(SaverSettings.Angles[1], 1, 0, 0);
    int mapWidth = Logo ? Logo->MapWidth : 0;
    glTranslatef(static_cast<float>(-16 * (mapWidth / 2)), 64, 0);
    BlendOn();
    SetBindCache(true);
    int status = Logo && LogoBlock ? Logo->Render(LogoBlock) : 0;
    SetBindCache(false);
    glPopMatrix();
    DrawSubtitle();
    BlendOff();

    if (LogoFinished) {
        if (LogoWaitTime >= 4.0f) {
            if (Logo)
                Logo->Reset();
            if (BlockChangeDue && EffectiveBlockType(SaverSettings.Mode2BlockType) == 0) {
                LogoBlock = RandomBlock(LogoBlock);
                BlockChangeDue = false;
            }
            LogoFinished = false;
        } else {
            LogoWaitTime += static_cast<float>(FrameTime());
        }
    } else if (status == 2) {
        LogoFinished = true;
        LogoWaitTime = 0;
    }
}

void DrawFallingBlocks()
{
    PlaceCamera(100);
    BlendOn();
    SetBindCache(true);
    if (FallingBlocks)
        FallingBlocks->Render();
    SetBindCache(false);
    BlendOff();
}

void DrawMobProfile()
{
    PlaceCamera(60);
    glRotated(SpinAngle, 0, 1, 0);
    BlendOn();
    SetBindCache(true);
    if (IsMinecraftDirValid(SaverSettings.MinecraftDir)) {
        if (BlockChangeDue) {
            ShownMob = RandomMob(ShownMob);
            BlockChangeDue = false;
        }
        if (ShownMob)
            ShownMob->Render();
    } else {
        DrawCentredMessage(InvalidGameFolderMessage);
    }
    SetBindCache(false);
    BlendOff();
}
void DrawFrameRate()
{
    if (!SplashFont || !GlobalTimer)
        return;
    const std::u16string text = FontTextFromUtf8(std::to_string(GlobalTimer->GetFPS()) + " fps");
    // Readable at any window size: a line is about a twentieth of the height.
    const float scale = static_cast<float>(std::max(OGLHelper->Height, 120)) / 480.0f;
    const float height = SplashFont->TextHeight(text, scale);
    glLoadIdentity();
    OGLHelper->Begin2D(OGLHelper->Width, OGLHelper->Height);
    BlendOn();
    glEnable(GL_BLEND);
    glColor3f(0, 0, 0);
    SplashFont->DrawText(text, false, 8 + scale, OGLHelper->Height - 8 - height - scale, 0, scale);
    glColor3f(1, 1, 0.4f);
    SplashFont->DrawText(text, false, 8, OGLHelper->Height - 8 - height, 0, scale);
    glDisable(GL_BLEND);
    BlendOff();
    OGLHelper->End2D();
    glColor4f(1, 1, 1, 1);
}
} // namespace

void DrawFrame()
{
    if (!OGLHelper || !OGLHelper->Initialised)
        return;
    if (CurrentScene <= SceneLogo && !(SaverSettings.Scale[CurrentScene] > 0))
        SaverSettings.Scale[CurrentScene] = 1.0;

    RandomSwitch();
    OGLHelper->Clear();
    glColor4f(1, 1, 1, 1);
    if (BackgroundTexture && CurrentScene != SceneRemoved)
        DrawBackground();

    BlockChangeClock();
    if (CurrentScene == SceneLogo && SaverSettings.STEnabled && SaverSettings.STDuration > 0) {
        SubtitleTime += FrameTime();
        if (SubtitleTime >= SaverSettings.STDuration)
            NextSubtitle();
    }
    if (CurrentScene != SceneLogo) {
        SpinAngle += FrameTime() * 30;
        if (SpinAngle > 359)
            SpinAngle = 0;
    }
    if (MobManager)
        MobManager->AnimateAll();

    switch (CurrentScene) {
    case SceneRotatingCube:
        DrawRotatingCube();
        break;
    case SceneLogo:
        DrawLogo();
        break;
    case SceneFallingBlocks:
    case SceneBlockfield:
        DrawFallingBlocks();
        break;
    case SceneMobProfile:
        DrawMobProfile();
        break;
    default:
        break;
    }
    if (ShowFrameRate)
        DrawFrameRate();
    OGLHelper->SwapBuffers();
}
