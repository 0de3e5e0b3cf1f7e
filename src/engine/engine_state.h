#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/vectors.h"
#include "scene/block_set.h"

namespace lumbra::inline render { class Camera; }
namespace lumbra::inline scene { class Logo; }
namespace lumbra::inline scene { class Creature; }
namespace lumbra::inline scene { class Drawable; }
namespace lumbra::inline render { class Font; }
namespace lumbra::inline render { class FontCache; }
namespace lumbra::inline render { class GlView; }
namespace lumbra::inline render { class Texture; }
namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline engine {

class AppContext;

// The logo's splash subtitle: the lines, the one shown, its clock and the
// pulse that makes it breathe.
struct SubtitleState {
    std::vector<std::string> lines;
    std::int32_t current = -1;
    double time = 0;
    double scale = 1.0;
    double pulseScale = 1.0;
    bool pulseShrinking = false;
    Vector3f colour{};
    Vector3f shadowColour{};
};

// A scene's own state for one run of it. A scene's file derives its struct
// from this, makes it in its set-up with makeSceneState and reaches it with
// sceneStateOf; it goes when the scene's objects are freed.
struct SceneState {
    virtual ~SceneState() = default;
};

// Positions of the scene table (the mode number minus one), for tests and
// for the first scene before any is chosen.
enum : std::uint8_t {
    SceneRotatingCube = 0,
    SceneLogo = 1,
    SceneRemoved = 2,
    SceneFallingBlocks = 3,
    SceneBlockfield = 4,
    SceneMobProfile = 5,
};

// Everything one run of the engine owns and remembers between frames. Made
// by the engine's start-up and freed by its shutdown; main thread only.
struct EngineState {
    EngineState(AppContext& context, GlView& view);
    ~EngineState();
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    // The process's services the run draws with.
    AppContext& context;
    // The view the run draws in; it outlives the state.
    GlView& view;

    // 0 configuration dialog preview, 1 host preview, 2 show.
    std::uint8_t runMode = 0;
    // Whether the game folder was valid when the engine started: decided once,
    // not on every frame.
    bool gameFolderValid = false;

    std::unique_ptr<FontCache> fonts;
    Font* splashFont = nullptr; // owned by Fonts
    std::unique_ptr<Camera> camera;

    std::uint8_t currentScene = SceneLogo;
    bool sceneMipmaps = true;
    // Whether this run's terrain atlas carries its grass and leaves colours.
    TerrainColours terrainColours = TerrainColours::FixedGreen;
    // This run's blocks, built from the context's block types.
    BlockSet blocks;
    Drawable* cubeBlock = nullptr; // entries of the block set
    Drawable* logoBlock = nullptr;
    Creature* shownMob = nullptr; // owned by the context's creatures
    std::unique_ptr<Logo> logo;
    // The current scene's own state; after the blocks, so that it goes before them.
    std::unique_ptr<SceneState> sceneState;
    // The picture behind the scene; holds one reference of its texture.
    Texture* backgroundTexture = nullptr;

    double switchTime = 0;
    double blockChangeTime = 0;
    bool blockChangeDue = false;
    double spinAngle = 0;
    bool logoFinished = false;
    float logoWaitTime = 0;
    SubtitleState subtitle;
    // Set while a frame is drawn: a frame never starts inside another.
    bool drawing = false;
};

// The current scene's state as the scene's own struct; null when the
// scene has made none, or when the state held is another scene's.
template <class State>
State* sceneStateOf(EngineState& engine)
{
    return dynamic_cast<State*>(engine.sceneState.get());
}
template <class State>
const State* sceneStateOf(const EngineState& engine)
{
    return dynamic_cast<const State*>(engine.sceneState.get());
}

// Makes the scene's state anew from the engine and the arguments given
// (State(engine, arguments...)), in place of whatever state was held.
template <class State, class... Arguments>
State& makeSceneState(EngineState& engine, Arguments&&... arguments)
{
    engine.sceneState.reset();
    auto state = std::make_unique<State>(engine, std::forward<Arguments>(arguments)...);
    State& made = *state;
    engine.sceneState = std::move(state);
    return made;
}

// Seconds between the last two frames of the engine's frame clock.
double frameTime(const EngineState& engine);

// The mode the settings ask for, with a hand-edited mode above the last scene read as 0 (Random).
std::uint8_t effectiveMode(const Settings& settings);
// A block type setting with a value outside 0 to 255 read as 0 (random).
std::int32_t effectiveBlockType(std::int32_t setting);
// A scale setting that is not above 0 is drawn as 1.
double effectiveScale(double setting);

// Converts a Windows colour value 0x00BBGGRR to red, green, blue from 0 to 1.
Vector3f colourToVector(std::int32_t colour);

} // namespace lumbra::inline engine
