// Blocks of the used types falling past the camera, and the blockfield they
// make when they drift instead.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scenes/falling_blocks.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "scene/falling_blocks.h"
#include "settings/settings.h"

namespace lumbra::inline engine {

namespace
{
// How many blocks start moving per second, for each of the two scenes.
constexpr SceneOption wakeRateOption(const char* key)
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
constexpr SceneOption kFallingOptions[] = {wakeRateOption("WakeRate[0]")};
constexpr SceneOption kBlockfieldOptions[] = {wakeRateOption("WakeRate[1]")};

// Mode here is the pool's own number, not a scene table mode: 0 reads WakeRate[0] and anything
// else reads WakeRate[1]. The cast to a byte loses nothing for a value within the option's range
// of 1 to 255.
std::uint8_t wakeRate(const Settings& settings, std::uint8_t mode)
{
    const SceneOption& option = mode == 0 ? kFallingOptions[0] : kBlockfieldOptions[0];
    return static_cast<std::uint8_t>(settings.sceneValues.value(option));
}

// The scene's state for one run: the blocks on their way.
struct FallingState : SceneState {
    // The pool starts with the rate set at this moment; later changes reach it through
    // applyWakeRate.
    FallingState(EngineState& engine, std::uint8_t mode)
        : blocks(engine.blocks.byType(), engine.context.blockTypes, mode, wakeRate(engine.context.settings, mode))
    {
    }
    FallingBlockPool blocks;
};

// Both scenes share one state type and one draw step, and differ only in the mode number given
// here. Neither row has a free step, because freeSceneObjects resets engine.sceneState itself.
void setupFalling(EngineState& engine) { makeSceneState<FallingState>(engine, 0); }

void setupBlockfield(EngineState& engine) { makeSceneState<FallingState>(engine, 1); }

void applyWakeRate(EngineState& engine, const Settings& settings)
{
    // Null when the running scene is neither of these two. The mode kept in the pool picks the
    // matching option, so one function serves both rows.
    if (FallingState* state = sceneStateOf<FallingState>(engine))
        state->blocks.wakeRate = wakeRate(settings, state->blocks.mode);
}

void draw(EngineState& engine)
{
    placeCamera(engine, 100);
    blendOn(engine.view);
    setBindCache(engine, true);
    if (FallingState* state = sceneStateOf<FallingState>(engine))
        state->blocks.draw(frameTime(engine));
    setBindCache(engine, false);
    blendOff(engine.view);
}
} // namespace

// A const object at namespace scope is private to its file by default; extern makes the row
// visible to other files.
extern const SceneKind kFallingBlocksScene = {
    .name = "Falling Blocks",
    .options = kFallingOptions,
    .setup = setupFalling,
    .draw = draw,
    .applyLiveOptions = applyWakeRate,
};

extern const SceneKind kBlockfieldScene = {
    .name = "Blockfield",
    .options = kBlockfieldOptions,
    .setup = setupBlockfield,
    .draw = draw,
    .applyLiveOptions = applyWakeRate,
};

const FallingBlockPool* runningFallingBlocks(const EngineState& engine)
{
    // The pointer leads into the scene's state, so it must not be kept across a scene change,
    // which resets that state.
    const FallingState* state = sceneStateOf<FallingState>(engine);
    return state ? &state->blocks : nullptr;
}

} // namespace lumbra::inline engine
