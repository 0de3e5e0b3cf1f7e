#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "settings/scene_option.h"

namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline engine {

struct EngineState;

// One kind of scene: a row of the scene table. A scene is one file that
// defines its row (see scene_table.cpp) with its set-up, draw and free steps.
struct SceneKind {
    // The name in the mode list and in the random-screen list.
    const char* name = "";
    // False for a row kept only so that later mode numbers stay as they are
    // in settings files: such a row is never shown.
    bool choosable = true;
    // The element of the menuBackground setting that puts the menu background behind
    // this scene, or -1 when the scene always shows the user's background.
    std::int8_t menuBackgroundSetting = -1;
    // The element of mipMaps that decides its blocks' mipmaps, or -1 for always.
    std::int8_t mipmapSetting = -1;
    // True when the turntable turns under this scene.
    bool turns = true;
    // True when the splash subtitle's clock runs under this scene.
    bool showsSubtitle = false;
    // Whether the scene changes its block or creature every RandomDuration
    // seconds (the element of the scene's own index); null for never.
    bool (*changesItsObject)(const Settings& settings) = nullptr;
    // The scene's own options: the settings file keeps them by key and the
    // dialog makes the scene's page of fields from them.
    std::span<const SceneOption> options = {};

    // Makes what the scene draws; the previous scene's objects are freed already.
    void (*setup)(EngineState& engine) = nullptr;
    // Draws one frame of the scene over the background.
    void (*draw)(EngineState& engine) = nullptr;
    // Frees what Setup made.
    void (*free)(EngineState& engine) = nullptr;
    // Takes the scene's live options from settings while it runs; null when none is live.
    void (*applyLiveOptions)(EngineState& engine, const Settings& settings) = nullptr;
};

// Number of scenes; mode numbers run from 1 to this (0 is Random).
std::uint8_t sceneCount();
// The scene of index 0 to sceneCount() - 1 (the mode number minus one);
// beyond the table, a scene that draws nothing.
const SceneKind& sceneKind(std::uint8_t index);
// "Random" for mode 0, a scene's name for its mode number, "" beyond the table.
std::string modeName(std::uint8_t mode);
// The options of every scene, in mode order: what the settings file reads and writes for the scenes.
std::vector<SceneOption> allSceneOptions();
// True when the mode leaves the choice of scene to chance: Random, and a row
// that cannot be shown (it is read as Random).
bool modePicksAtRandom(std::uint8_t mode);

} // namespace lumbra::inline engine
