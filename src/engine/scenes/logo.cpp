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
#include "render/frame_clock.h"
#include "scene/logo.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <memory>
#include <string>

namespace lumbra::inline engine {

namespace
{
// After the last block lands the logo stands this long before it starts again.
constexpr float kPauseSeconds = 4.0f;
constexpr float kStartHeight = 448.0f;

// Block type 0 means random; with a fixed type the logo keeps its block.
bool changesItsBlock(const Settings& settings) { return effectiveBlockType(settings.mode2BlockType) == 0; }

void setup(EngineState& engine)
{
    // engine.sceneMipmaps must already be right for this scene: chooseScene sets it before the
    // set-up step runs.
    engine.logo = std::make_unique<Logo>(
        engine.context.settings,
        loadTexture(*engine.context.textures, "Lumbra_Data/Images/terrain.png", engine.sceneMipmaps, true));
    std::string mapPath = "Lumbra_Data/Images/Minecraft_Logo.png";
    if (!fileExists(makeAbsolutePath(mapPath)))
        mapPath = "Lumbra_Data/Images/Minecraft_Logo_Default.png";
    // A picture that cannot be loaded gives a null image, and the logo then stays as it was
    // constructed.
    if (const QImage map = loadImageFile(mapPath); !map.isNull())
        engine.logo->loadFromPicture(map, kStartHeight);
    // A pause left from an earlier logo scene would cut this one's build short.
    engine.logoFinished = false;
    engine.logoWaitTime = 0;
    // chooseAndSetUpScene turns culling off before each set-up, so this holds for the logo scene
    // without being undone in free.
    glEnable(GL_CULL_FACE);
}

void draw(EngineState& engine)
{
    placeCamera(engine, 800);
    const auto scale = static_cast<float>(effectiveScale(engine.context.settings.scale[1]));
    glScalef(scale, scale, scale);
    glPushMatrix();
    glRotatef(engine.context.settings.angles[1], 1, 0, 0);
    const int mapWidth = engine.logo ? engine.logo->mapWidth : 0;
    // Shifts the logo left by 16 units times half its map width. The division is between integers,
    // so a width of 39 gives 19 and a shift of -304.
    glTranslatef(static_cast<float>(-16 * (mapWidth / 2)), 64, 0);
    blendOn(engine.view);
    setBindCache(engine, true);
    // Without a logo or a block the status is 0, so the pause below never begins. The block can be
    // null when the block type setting lies beyond the list of blocks.
    const int status =
        engine.logo && engine.logoBlock ? engine.logo->draw(engine.logoBlock, frameTime(engine)) : 0;
    setBindCache(engine, false);
    glPopMatrix();
    drawSubtitle(engine);
    blendOff(engine.view);

    // Status 2 starts the pause at zero, and later frames add their time until it reaches
    // kPauseSeconds. With frames of 0.5 s, eight frames bring the wait to 4.0 and the ninth
    // restarts the logo.
    if (engine.logoFinished) {
        if (engine.logoWaitTime >= kPauseSeconds) {
            if (engine.logo)
                engine.logo->reset();
            // A due change waits for the restart, so the block is never swapped in the middle of a
            // build.
            if (engine.blockChangeDue && changesItsBlock(engine.context.settings)) {
                engine.logoBlock = engine.blocks.randomBlock(engine.context.blockTypes, engine.logoBlock);
                engine.blockChangeDue = false;
            }
            engine.logoFinished = false;
        } else {
            engine.logoWaitTime += static_cast<float>(frameTime(engine));
        }
    } else if (status == 2) {
        engine.logoFinished = true;
        engine.logoWaitTime = 0;
    }
}

// freeSceneObjects calls this for scenes that are not running too; resetting an empty pointer does
// nothing.
void free(EngineState& engine) { engine.logo.reset(); }
} // namespace

extern const SceneKind kLogoScene = {
    .name = "Minecraft Logo",
    .menuBackgroundSetting = 1,
    .mipmapSetting = 1,
    .turns = false,
    .showsSubtitle = true,
    .changesItsObject = changesItsBlock,
    .setup = setup,
    .draw = draw,
    .free = free,
};

} // namespace lumbra::inline engine
