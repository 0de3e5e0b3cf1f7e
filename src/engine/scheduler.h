#pragma once
#include <cstdint>

struct TEngineState;

// The choice of scene: by mode, or at random among the scenes the user
// checked in the random-screen list.

// Empties RandomScreenList and fills it with every scene name, checked
// unless the scene can no longer be shown.
void BuildDefaultRandomScreens();
std::int32_t CountCheckedScenes();
// The scene index a random pick among the checked entries gives.
std::uint8_t PickRandomScene();
// Sets the engine's current scene and its mipmap choice from the mode.
void ChooseScene(TEngineState& engine);
bool SceneUsesBackground(std::int32_t scene);
bool AnySceneUsesBackground();
// Chooses the scene (a different one when mustChange and there is a choice),
// its background, its blocks and the objects it draws.
void SetupScreensaver(TEngineState& engine, bool keepScreenshot, bool mustChange);
// The cube's and the logo's blocks from their block type settings (a random
// one for the random type).
void PickSceneBlocks(TEngineState& engine);
// Frees the objects the current scene made.
void FreeSceneObjects(TEngineState& engine);
