// A block turning in the middle of the screen.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "scene/back_face_culling.h"
#include "scene/mc_object.h"
#include "settings/settings.h"

#include <GL/gl.h>

namespace
{
// A fixed block type from 1 to 255 gives false, which keeps the change clock from raising
// BlockChangeDue.
bool ChangesItsBlock(const TOptions& settings) { return EffectiveBlockType(settings.Mode1BlockType) == 0; }

void Draw(TEngineState& engine)
{
    PlaceCamera(engine, 60);
    const auto scale = static_cast<float>(EffectiveScale(engine.context.settings.Scale[0]));
    glScalef(scale, scale, scale);
    // The swap comes before the drawing, so the new block shows in this frame.
    if (engine.BlockChangeDue) {
        engine.CubeBlock = engine.blocks.random(engine.context.blockTypes, engine.CubeBlock);
        engine.BlockChangeDue = false;
    }
    // OpenGL applies the last transform first: the block is tilted about x by its set angle, then
    // spun about the slanted axis between y and z.
    glRotated(engine.SpinAngle, 0, 1, 1);
    glRotatef(engine.context.settings.Angles[0], 1, 0, 0);
    BlendOn(engine.view);
    SetBindCache(engine, true);
    if (engine.CubeBlock) {
        // Lives for this one block's rendering and ends before the bind cache goes off.
        BackFaceCulling culling;
        culling.Follow(engine.CubeBlock);
        engine.CubeBlock->Render();
    }
    SetBindCache(engine, false);
    BlendOff(engine.view);
}
} // namespace

extern const TSceneKind RotatingCubeScene = {
    .Name = "Rotating Cube",
    .MenuBackgroundSetting = 0,
    .MipmapSetting = 0,
    .ChangesItsObject = ChangesItsBlock,
    .Draw = Draw,
};
