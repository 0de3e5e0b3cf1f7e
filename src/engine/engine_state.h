#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "render/vectors.h"
#include "scene/block_set.h"

class AppContext;
class TCamera;
class TMC_Logo;
class TMC_Mob;
class TMC_Object_Basic;
class TOGL_Font;
class TOGL_FontManager;
class TOGL_Helper;
class TOGL_Texture;
struct TOptions;

// The logo's splash subtitle: the lines, the one shown, its clock and the
// pulse that makes it breathe.
struct TSubtitleState {
    std::vector<std::string> Lines;
    std::int32_t Current = -1;
    double Time = 0;
    double Scale = 1.0;
    double PulseScale = 1.0;
    bool PulseShrinking = false;
    TVector3f Colour{};
    TVector3f ShadowColour{};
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
struct TEngineState {
    TEngineState(AppContext& context, TOGL_Helper& view);
    ~TEngineState();
    TEngineState(const TEngineState&) = delete;
    TEngineState& operator=(const TEngineState&) = delete;

    // The process's services the run draws with.
    AppContext& context;
    // The view the run draws in; it outlives the state.
    TOGL_Helper& view;

    // 0 configuration dialog preview, 1 host preview, 2 show.
    std::uint8_t RunMode = 0;
    // Whether the game folder was valid when the engine started: decided once,
    // not on every frame.
    bool GameFolderValid = false;

    std::unique_ptr<TOGL_FontManager> Fonts;
    TOGL_Font* SplashFont = nullptr; // owned by Fonts
    std::unique_ptr<TCamera> Camera;

    std::uint8_t CurrentScene = SceneLogo;
    bool SceneMipmaps = true;
    // This run's blocks, built from the context's block types.
    BlockSet blocks;
    TMC_Object_Basic* CubeBlock = nullptr; // entries of the block set
    TMC_Object_Basic* LogoBlock = nullptr;
    TMC_Mob* ShownMob = nullptr; // owned by the context's creatures
    std::unique_ptr<TMC_Logo> Logo;
    // The current scene's own state; after the blocks, so that it goes before them.
    std::unique_ptr<SceneState> sceneState;
    // The picture behind the scene; holds one reference of its texture.
    TOGL_Texture* BackgroundTexture = nullptr;

    double SwitchTime = 0;
    double BlockChangeTime = 0;
    bool BlockChangeDue = false;
    double SpinAngle = 0;
    bool LogoFinished = false;
    float LogoWaitTime = 0;
    TSubtitleState Subtitle;
    // Set while a frame is drawn: a frame never starts inside another.
    bool drawing = false;
};

// The current scene's state as the scene's own struct; null when the
// scene has made none, or when the state held is another scene's.
template <class State>
State* sceneStateOf(TEngineState& engine)
{
    return dynamic_cast<State*>(engine.sceneState.get());
}
template <class State>
const State* sceneStateOf(const TEngineState& engine)
{
    return dynamic_cast<const State*>(engine.sceneState.get());
}

// Makes the scene's state anew from the engine and the arguments given
// (State(engine, arguments...)), in place of whatever state was held.
template <class State, class... Arguments>
State& makeSceneState(TEngineState& engine, Arguments&&... arguments)
{
    engine.sceneState.reset();
    auto state = std::make_unique<State>(engine, std::forward<Arguments>(arguments)...);
    State& made = *state;
    engine.sceneState = std::move(state);
    return made;
}

// Seconds between the last two frames of the engine's frame clock.
double FrameTime(const TEngineState& engine);

// The mode the settings ask for, with a hand-edited mode above the last scene read as 0 (Random).
std::uint8_t EffectiveMode(const TOptions& settings);
// A block type setting with a value outside 0 to 255 read as 0 (random).
std::int32_t EffectiveBlockType(std::int32_t setting);
// A scale setting that is not above 0 is drawn as 1.
double EffectiveScale(double setting);

// Converts a Windows colour value 0x00BBGGRR to red, green, blue from 0 to 1.
TVector3f ColourToVector(std::int32_t colour);
