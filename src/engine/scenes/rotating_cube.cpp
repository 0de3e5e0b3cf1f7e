// A block turning in the middle of the screen.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "scene/back_face_culling.h"
#include "scene/drawable.h"
#include "settings/settings.h"

#include <GL/gl.h>

namespace lumbra::inline engine {

namespace
{
// Type 0 stands for a random block, the only case in which the cube changes.
bool changesItsBlock(const Settings& settings) { return effectiveBlockType(settings.mode1BlockType) == 0; }

void draw(EngineState& engine)
{
    placeCamera(engine, 60);
    const auto scale = static_cast<float>(effectiveScale(engine.context.settings.scale[0]));
    glScalef(scale, scale, scale);
    // The new block is taken at once, in the same frame, as there is no build to finish first.
    if (engine.blockChangeDue) {
        engine.cubeBlock = engine.blocks.randomBlock(engine.context.blockTypes, engine.cubeBlock);
        engine.blockChangeDue = false;
    }
    // OpenGL applies the last rotation to the block first: it is tilted about its own x axis, then
    // spun about the diagonal between y and z.
    glRotated(engine.spinAngle, 0, 1, 1);
    glRotatef(engine.context.settings.angles[0], 1, 0, 0);
    blendOn(engine.view);
    setBindCache(engine, true);
    // pickSceneBlocks chose this block before the scene started, and leaves it null for a type
    // beyond the list; then nothing is drawn.
    if (engine.cubeBlock) {
        BackFaceCulling culling;
        culling.follow(engine.cubeBlock);
        engine.cubeBlock->draw();
    }
    setBindCache(engine, false);
    blendOff(engine.view);
}
} // namespace

extern const SceneKind kRotatingCubeScene = {
    .name = "Rotating Cube",
    .menuBackgroundSetting = 0,
    .mipmapSetting = 0,
    .changesItsObject = changesItsBlock,
    .draw = draw,
};

} // namespace lumbra::inline engine
