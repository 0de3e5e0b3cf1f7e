#pragma once
#include <cstdint>

namespace lumbra::inline settings { class CheckedList; }
namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline engine {

struct EngineState;

// The choice of scene: by mode, or at random among the scenes the user
// checked in the random-screen list.

// randomScreens is the random-screen list; null before it is loaded, when
// it has no entries.

// Empties randomScreens and fills it with every scene name, checked
// unless the scene can no longer be shown.
void buildDefaultRandomScreens(CheckedList* randomScreens);
std::int32_t countCheckedScenes(const CheckedList* randomScreens);
// The scene index a random pick among the checked entries gives.
std::uint8_t pickRandomScene(const CheckedList* randomScreens);
// Sets the engine's current scene and its mipmap choice from the mode.
void chooseScene(EngineState& engine);
// Whether the scene, as settings have it, can show a background picture.
bool sceneUsesBackground(const Settings& settings, std::int32_t scene);
// Whether the scene of settings' mode does, or when the mode picks at random,
// any scene checked in randomScreens.
bool anySceneUsesBackground(const Settings& settings, const CheckedList* randomScreens);
// Chooses the scene (a different one when mustChange and there is a choice),
// its background, its blocks and the objects it draws.
void chooseAndSetUpScene(EngineState& engine, bool keepScreenshot, bool mustChange);
// The cube's and the logo's blocks from their block type settings (a random
// one for the random type).
void pickSceneBlocks(EngineState& engine);
// Frees the objects the current scene made.
void freeSceneObjects(EngineState& engine);

} // namespace lumbra::inline engine
