// Blocks of the used types falling past the camera, and the blockfield they
// make when they drift instead.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_falling_blocks.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "scene/falling_blocks.h"
#include "settings/settings.h"

namespace
{
// How many blocks start moving per second, for each of the two scenes.
constexpr SceneOption WakeRateOption(const char* key)
{
    // The two scenes' options differ in their key alone. Being live, a changed value is meant to
    // reach a running scene, which ApplyWakeRate does.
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
// The index in the key is the mode number handed to FallingState: 0 here, 1 for the blockfield.
constexpr SceneOption FallingOptions[] = {WakeRateOption("WakeRate[0]")};
constexpr SceneOption BlockfieldOptions[] = {WakeRateOption("WakeRate[1]")};

// Mode 0 reads the falling scene's option and other values read the blockfield's. The option's
// range of 1 to 255 fits the returned byte.
std::uint8_t WakeRate(const TOptions& settings, std::uint8_t mode)
{
    const SceneOption& option = mode == 0 ? FallingOptions[0] : BlockfieldOptions[0];
    return static_cast<std::uint8_t>(settings.SceneValues.value(option));
}

// The scene's state for one run: the blocks on their way.
struct FallingState : SceneState {
    FallingState(TEngineState& engine, std::uint8_t mode)
        : blocks(engine.blocks.byType(), engine.context.blockTypes, mode, WakeRate(engine.context.settings, mode))
    {
    }
    TFallingBlocks blocks;
};

// Both scenes share one state type and one Draw; the number passed here tells them apart. Setting
// up again replaces the old state, so the blocks start afresh.
void SetupFalling(TEngineState& engine) { makeSceneState<FallingState>(engine, 0); }

void SetupBlockfield(TEngineState& engine) { makeSceneState<FallingState>(engine, 1); }

void ApplyWakeRate(TEngineState& engine, const TOptions& settings)
{
    // Null while another scene's state is held, and then there is nothing to update. The Mode kept
    // in the blocks picks the key, so a change to WakeRate[1] does not alter a running falling
    // scene.
    if (FallingState* state = sceneStateOf<FallingState>(engine))
        state->blocks.WakeRate = WakeRate(settings, state->blocks.Mode);
}

void Draw(TEngineState& engine)
{
    PlaceCamera(engine, 100);
    BlendOn(engine.view);
    SetBindCache(engine, true);
    // Render is given the seconds since the last frame, so movement can follow time and not the
    // frame count.
    if (FallingState* state = sceneStateOf<FallingState>(engine))
        state->blocks.Render(FrameTime(engine));
    SetBindCache(engine, false);
    BlendOff(engine.view);
}
} // namespace

// A const object at namespace scope is private to its file by default; extern lets the scene table
// refer to it.
extern const TSceneKind FallingBlocksScene = {
    .Name = "Falling Blocks",
    .Options = FallingOptions,
    .Setup = SetupFalling,
    .Draw = Draw,
    .ApplyLiveOptions = ApplyWakeRate,
};

extern const TSceneKind BlockfieldScene = {
    .Name = "Blockfield",
    .Options = BlockfieldOptions,
    .Setup = SetupBlockfield,
    .Draw = Draw,
    .ApplyLiveOptions = ApplyWakeRate,
};

// The pointer leads into the scene's state, so it must not be kept past the next scene set-up or
// the freeing of that state.
const TFallingBlocks* RunningFallingBlocks(const TEngineState& engine)
{
    const FallingState* state = sceneStateOf<FallingState>(engine);
    return state ? &state->blocks : nullptr;
}
