#pragma once
#include <cstdint>

class TCheckedFileList;
struct TEngineState;

// The choice of scene: by mode, or at random among the scenes the user
// checked in the random-screen list.

// randomScreens is the random-screen list; null before it is loaded, when
// it has no entries.

// Empties randomScreens and fills it with every scene name, checked
// unless the scene can no longer be shown.
void BuildDefaultRandomScreens(TCheckedFileList* randomScreens);
std::int32_t CountCheckedScenes(const TCheckedFileList* randomScreens);
// The scene index a random pick among the checked entries gives.
std::uint8_t PickRandomScene(const TCheckedFileList* randomScreens);
// Sets the engine's current scene and its mipmap choice from the mode.
void ChooseScene(TEngineState& engine);
bool SceneUsesBackground(std::int32_t scene);
bool AnySceneUsesBackground(const TCheckedFileList* randomScreens);
// Chooses the scene (a different one when mustChange and there is a choice),
// its background, its blocks and the objects it draws.
void SetupScreensaver(TEngineState& engine, bool keepScreenshot, bool mustChange);
// The cube's and the logo's blocks from their block type settings (a random
// one for the random type).
void PickSceneBlocks(TEngineState& engine);
// Frees the objects the current scene made.
void FreeSceneObjects(TEngineState& engine);
