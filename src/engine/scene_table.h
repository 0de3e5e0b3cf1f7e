#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "settings/scene_option.h"

struct TEngineState;
struct TOptions;

// One kind of scene: a row of the scene table. A scene is one file that
// defines its row (see scene_table.cpp) with its set-up, draw and free steps.
struct TSceneKind {
    // The name in the mode list and in the random-screen list.
    const char* Name = "";
    // False for a row kept only so that later mode numbers stay as they are
    // in settings files: such a row is never shown.
    bool Choosable = true;
    // The element of MenuBackground that puts the menu background behind
    // this scene, or -1 when the scene always shows the user's background.
    std::int8_t MenuBackgroundSetting = -1;
    // The element of MipMaps that decides its blocks' mipmaps, or -1 for always.
    std::int8_t MipmapSetting = -1;
    // True when the turntable turns under this scene.
    bool Turns = true;
    // True when the splash subtitle's clock runs under this scene.
    bool ShowsSubtitle = false;
    // Whether the scene changes its block or creature every RandomDuration
    // seconds (the element of the scene's own index); null for never.
    bool (*ChangesItsObject)(const TOptions& settings) = nullptr;
    // The scene's own options: the settings file keeps them by key and the
    // dialog makes the scene's page of fields from them.
    std::span<const SceneOption> Options = {};

    // Makes what the scene draws; the previous scene's objects are freed already.
    void (*Setup)(TEngineState& engine) = nullptr;
    // Draws one frame of the scene over the background.
    void (*Draw)(TEngineState& engine) = nullptr;
    // Frees what Setup made.
    void (*Free)(TEngineState& engine) = nullptr;
    // Takes the scene's live options from settings while it runs; null when none is live.
    void (*ApplyLiveOptions)(TEngineState& engine, const TOptions& settings) = nullptr;
};

// Number of scenes; mode numbers run from 1 to this (0 is Random).
std::uint8_t SceneCount();
// The scene of index 0 to SceneCount() - 1 (the mode number minus one);
// beyond the table, a scene that draws nothing.
const TSceneKind& SceneKind(std::uint8_t index);
// "Random" for mode 0, a scene's name for its mode number, "" beyond the table.
std::string ModeName(std::uint8_t mode);
// The options of every scene, in mode order: what the settings file reads and writes for the scenes.
std::vector<SceneOption> AllSceneOptions();
// True when the mode leaves the choice of scene to chance: Random, and a row
// that cannot be shown (it is read as Random).
bool ModePicksAtRandom(std::uint8_t mode);
