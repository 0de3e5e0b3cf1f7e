#include "engine/scene_table.h"

#include <array>

// Each scene's row is defined in its own file.
extern const TSceneKind RotatingCubeScene;
extern const TSceneKind LogoScene;
extern const TSceneKind FallingBlocksScene;
extern const TSceneKind BlockfieldScene;
extern const TSceneKind MobProfileScene;

namespace
{
// Mode 3 once named a scene that is gone; its row keeps the later mode
// numbers of settings files and random-screen lists where they were.
const TSceneKind RemovedScene = {.Name = "[Removed]", .Choosable = false};

// A random-screen entry of no scene's name stands for the scene of its
// position; past the table that is a scene that draws nothing but the background.
const TSceneKind EmptyScene = {};

// In mode order: the row's position is its mode number minus one.
const std::array Scenes = {
    &RotatingCubeScene, &LogoScene, &RemovedScene, &FallingBlocksScene, &BlockfieldScene, &MobProfileScene,
};
} // namespace

std::uint8_t SceneCount() { return static_cast<std::uint8_t>(Scenes.size()); }

const TSceneKind& SceneKind(std::uint8_t index) { return index < Scenes.size() ? *Scenes[index] : EmptyScene; }

std::string ModeName(std::uint8_t mode)
{
    if (mode == 0)
        return "Random";
    return mode <= SceneCount() ? SceneKind(mode - 1).Name : "";
}

std::vector<SceneOption> AllSceneOptions()
{
    std::vector<SceneOption> options;
    for (const TSceneKind* scene : Scenes)
        options.insert(options.end(), scene->Options.begin(), scene->Options.end());
    return options;
}

bool ModePicksAtRandom(std::uint8_t mode) { return mode == 0 || mode > SceneCount() || !SceneKind(mode - 1).Choosable; }
