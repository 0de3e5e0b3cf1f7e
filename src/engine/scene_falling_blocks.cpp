// Blocks of the used types falling past the camera, and the blockfield they
// make when they drift instead.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "scene/falling_blocks.h"
#include "settings/settings.h"

#include <memory>

namespace
{
// How many blocks start moving per second, for each of the two scenes.
constexpr SceneOption WakeRateOption(const char* key)
{
    return {.section = "Modes",
            .key = key,
            .kind = OptionKind::Byte,
            .defaultValue = 60,
            .minimum = 1,
            .maximum = 255,
            .caption = "Wake Rate",
            .toolTip = "How meny blocks activate per second (1-255)",
            .live = true};
}
constexpr SceneOption FallingOptions[] = {WakeRateOption("WakeRate[0]")};
constexpr SceneOption BlockfieldOptions[] = {WakeRateOption("WakeRate[1]")};

std::uint8_t WakeRate(const TOptions& settings, std::uint8_t mode)
{
    const SceneOption& option = mode == 0 ? FallingOptions[0] : BlockfieldOptions[0];
    return static_cast<std::uint8_t>(settings.SceneValues.value(option));
}

void SetupFalling(TEngineState& engine)
{
    engine.FallingBlocks = std::make_unique<TFallingBlocks>(engine.blocks.byType(), engine.context.blockTypes,
                                                            0, WakeRate(engine.context.settings, 0));
}

void SetupBlockfield(TEngineState& engine)
{
    engine.FallingBlocks = std::make_unique<TFallingBlocks>(engine.blocks.byType(), engine.context.blockTypes,
                                                            1, WakeRate(engine.context.settings, 1));
}

void ApplyWakeRate(TEngineState& engine, const TOptions& settings)
{
    if (engine.FallingBlocks)
        engine.FallingBlocks->WakeRate = WakeRate(settings, engine.FallingBlocks->Mode);
}

void Draw(TEngineState& engine)
{
    PlaceCamera(engine, 100);
    BlendOn(engine.view);
    SetBindCache(engine, true);
    if (engine.FallingBlocks)
        engine.FallingBlocks->Render(FrameTime(engine));
    SetBindCache(engine, false);
    BlendOff(engine.view);
}

void Free(TEngineState& engine) { engine.FallingBlocks.reset(); }
} // namespace

extern const TSceneKind FallingBlocksScene = {
    .Name = "Falling Blocks",
    .Options = FallingOptions,
    .Setup = SetupFalling,
    .Draw = Draw,
    .Free = Free,
    .ApplyLiveOptions = ApplyWakeRate,
};

extern const TSceneKind BlockfieldScene = {
    .Name = "Blockfield",
    .Options = BlockfieldOptions,
    .Setup = SetupBlockfield,
    .Draw = Draw,
    .Free = Free,
    .ApplyLiveOptions = ApplyWakeRate,
};
