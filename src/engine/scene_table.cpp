#include "engine/scene_table.h"

#include <array>

namespace lumbra::inline engine {

// Each scene's row is defined in its own file.
extern const SceneKind kRotatingCubeScene;
extern const SceneKind kLogoScene;
extern const SceneKind kFallingBlocksScene;
extern const SceneKind kBlockfieldScene;
extern const SceneKind kMobProfileScene;

namespace
{
// Mode 3 once named a scene that is gone; its row keeps the later mode
// numbers of settings files and random-screen lists where they were.
const SceneKind kRemovedScene = {.name = "[Removed]", .choosable = false};

// A random-screen entry of no scene's name stands for the scene of its
// position; past the table that is a scene that draws nothing but the background.
const SceneKind kEmptyScene = {};

// In mode order: the row's position is its mode number minus one.
const std::array kScenes = {
    &kRotatingCubeScene, &kLogoScene, &kRemovedScene, &kFallingBlocksScene, &kBlockfieldScene, &kMobProfileScene,
};
} // namespace

std::uint8_t sceneCount() { return static_cast<std::uint8_t>(kScenes.size()); }

const SceneKind& sceneKind(std::uint8_t index) { return index < kScenes.size() ? *kScenes[index] : kEmptyScene; }

std::string modeName(std::uint8_t mode)
{
    if (mode == 0)
        return "Random";
    return mode <= sceneCount() ? sceneKind(mode - 1).name : "";
}

std::vector<SceneOption> allSceneOptions()
{
    std::vector<SceneOption> options;
    for (const SceneKind* scene : kScenes)
        options.insert(options.end(), scene->options.begin(), scene->options.end());
    return options;
}

bool modePicksAtRandom(std::uint8_t mode) { return mode == 0 || mode > sceneCount() || !sceneKind(mode - 1).choosable; }

} // namespace lumbra::inline engine
