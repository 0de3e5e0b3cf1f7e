#pragma once
#include <cstdint>

class TCheckedFileList;
struct TEngineState;
struct TOptions;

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
// Whether the scene, as settings have it, can show a background picture.
bool SceneUsesBackground(const TOptions& settings, std::int32_t scene);
// Whether the scene of settings' mode does, or when the mode picks at random,
// any scene checked in randomScreens.
bool AnySceneUsesBackground(const TOptions& settings, const TCheckedFileList* randomScreens);
// Chooses the scene (a different one when mustChange and there is a choice),
// its background, its blocks and the objects it draws.
void SetupScreensaver(TEngineState& engine, bool keepScreenshot, bool mustChange);
// The cube's and the logo's blocks from their block type settings (a random
// one for the random type).
void PickSceneBlocks(TEngineState& engine);
// Frees the objects the current scene made.
void FreeSceneObjects(TEngineState& engine);
