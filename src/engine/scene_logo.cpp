// The game's logo built of falling blocks, with the splash subtitle beside it.
#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/texture_loading.h"
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "engine/subtitles.h"
#include "platform/app_paths.h"
#include "render/soft_timer.h"
#include "scene/logo.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <memory>
#include <string>

namespace
{
// After the last block lands the logo stands this long before it starts again.
constexpr float PauseSeconds = 4.0f;
constexpr float StartHeight = 448.0f;

// True for a random block type. A setting outside 0 to 255 counts as random as well: 300 is read
// as 0, while 5 keeps its block.
bool ChangesItsBlock(const TOptions& settings) { return EffectiveBlockType(settings.Mode2BlockType) == 0; }

void Setup(TEngineState& engine)
{
    engine.Logo = std::make_unique<TMC_Logo>(
        engine.context.settings,
        LoadTexture(*engine.context.textures, "Lumbra_Data/Images/terrain.png", engine.SceneMipmaps, true));
    std::string mapPath = "Lumbra_Data/Images/Minecraft_Logo.png";
    // The default picture is used just when the first file does not exist, not when it fails to
    // load.
    if (!FileExists(MakeAbsolutePath(mapPath)))
        mapPath = "Lumbra_Data/Images/Minecraft_Logo_Default.png";
    // A failed load gives null and skips the filling. The bitmap belongs to this function and is
    // valid for LoadFromBitmap only during the call.
    if (FIBITMAP* map = LoadImageFile(mapPath)) {
        engine.Logo->LoadFromBitmap(map, StartHeight);
        FreeImage_Unload(map);
    }
    // A pause left from an earlier logo scene would cut this one's build short.
    engine.LogoFinished = false;
    engine.LogoWaitTime = 0;
    glEnable(GL_CULL_FACE);
}

void Draw(TEngineState& engine)
{
    PlaceCamera(engine, 800);
    const auto scale = static_cast<float>(EffectiveScale(engine.context.settings.Scale[1]));
    glScalef(scale, scale, scale);
    glPushMatrix();
    glRotatef(engine.context.settings.Angles[1], 1, 0, 0);
    const int mapWidth = engine.Logo ? engine.Logo->MapWidth : 0;
    // Moves the logo left by half its width at 16 units a column. The division drops the
    // remainder: a map 39 wide gives 19 columns, so -304.
    glTranslatef(static_cast<float>(-16 * (mapWidth / 2)), 64, 0);
    BlendOn(engine.view);
    SetBindCache(engine, true);
    // Without a logo or a block the status stays 0, so the pause below cannot begin.
    const int status =
        engine.Logo && engine.LogoBlock ? engine.Logo->Render(engine.LogoBlock, FrameTime(engine)) : 0;
    SetBindCache(engine, false);
    // Drops the tilt and the centring before the subtitle is drawn; the scale was set before the
    // push and stays.
    glPopMatrix();
    DrawSubtitle(engine);
    BlendOff(engine.view);

    // Status 2 starts the pause, the following frames add up their time, and at 4 seconds the logo
    // is reset. It is still rendered while it waits.
    if (engine.LogoFinished) {
        if (engine.LogoWaitTime >= PauseSeconds) {
            if (engine.Logo)
                engine.Logo->Reset();
            // The block changes only at a restart, so one build does not mix two blocks; a change
            // falling due earlier waits. The setting is asked again because it may have changed
            // since the flag was raised.
            if (engine.BlockChangeDue && ChangesItsBlock(engine.context.settings)) {
                engine.LogoBlock = engine.blocks.random(engine.context.blockTypes, engine.LogoBlock);
                engine.BlockChangeDue = false;
            }
            // LogoWaitTime keeps its old value until the next status 2 sets it to 0.
            engine.LogoFinished = false;
        } else {
            engine.LogoWaitTime += static_cast<float>(FrameTime(engine));
        }
    } else if (status == 2) {
        engine.LogoFinished = true;
        engine.LogoWaitTime = 0;
    }
}

// Draw checks for a null logo, so it can still be called after this.
void Free(TEngineState& engine) { engine.Logo.reset(); }
} // namespace

extern const TSceneKind LogoScene = {
    .Name = "Minecraft Logo",
    .MenuBackgroundSetting = 1,
    .MipmapSetting = 1,
    .Turns = false,
    .ShowsSubtitle = true,
    .ChangesItsObject = ChangesItsBlock,
    .Setup = Setup,
    .Draw = Draw,
    .Free = Free,
};
