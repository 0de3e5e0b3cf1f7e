#pragma once
#include <cstdint>

// The choice of scene: by mode, or at random among the scenes the user
// checked in the random-screen list.

// Empties RandomScreenList and fills it with every scene name, all checked
// but "[Removed]".
void BuildDefaultRandomScreens();
std::int32_t CountCheckedScenes();
std::uint8_t PickRandomScene();
void ChooseScene();
bool SceneUsesBackground(std::int32_t scene);
bool AnySceneUsesBackground();
// Chooses the scene (a different one when mustChange and there is a choice),
// its background, its blocks and the objects it draws.
void SetupScreensaver(bool keepScreenshot, bool mustChange);
