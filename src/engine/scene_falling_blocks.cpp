// Blocks of the used types falling past the camera, and the blockfield they
// make when they drift instead.
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "scene/block_types.h"
#include "scene/falling_blocks.h"
#include "settings/settings.h"

#include <memory>

namespace
{
void SetupFalling(TEngineState& engine)
{
    engine.FallingBlocks = std::make_unique<TFallingBlocks>(Blocks, 0, SaverSettings.WakeRate[0]);
}

void SetupBlockfield(TEngineState& engine)
{
    engine.FallingBlocks = std::make_unique<TFallingBlocks>(Blocks, 1, SaverSettings.WakeRate[1]);
}

void Draw(TEngineState& engine)
{
    PlaceCamera(engine, 100);
    BlendOn();
    SetBindCache(engine, true);
    if (engine.FallingBlocks)
        engine.FallingBlocks->Render(FrameTime(engine));
    SetBindCache(engine, false);
    BlendOff();
}

void Free(TEngineState& engine) { engine.FallingBlocks.reset(); }
} // namespace

extern const TSceneKind FallingBlocksScene = {
    .Name = "Falling Blocks",
    .Setup = SetupFalling,
    .Draw = Draw,
    .Free = Free,
};

extern const TSceneKind BlockfieldScene = {
    .Name = "Blockfield",
    .Setup = SetupBlockfield,
    .Draw = Draw,
    .Free = Free,
};
