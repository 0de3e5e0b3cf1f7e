#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "settings/scene_option.h"
#include "settings/texture_switches.h"

namespace lumbra::inline settings {

// The settings record. The saver runs with the one its application context
// holds (AppContext::settings); the dialog edits that one too. Each field is
// stored in "SSConfig.cfg" under its own name capitalised (bgColour as
// "BgColour", stEnabled as "STEnabled"); an indexed key such as
// "Angles[1]" is element 1 of the array field. The
// options of the scenes' own tables are kept by key in sceneValues.
struct Settings {
    std::uint8_t mode = 0;
    bool quality = false;
    bool ignoreMouseMovement = false;
    std::int32_t bgColour = 0;
    std::string minecraftDir;
    std::string gameVersion; // the installed version to show; empty lets the folder choose
    bool stretchBg = false;
    bool enableBackground = false;
    std::int32_t mode1BlockType = 0;
    std::int32_t mode2BlockType = 0;
    std::array<std::uint16_t, 2> angles{}; // degrees, 0 to 359
    std::array<bool, 3> mipMaps{};
    std::array<std::uint16_t, 6> randomDuration{};
    std::array<double, 2> scale{};
    std::uint16_t fallChance = 0;
    std::uint16_t fallSpread = 0;
    std::uint16_t fallSpeed = 0;
    std::array<std::int32_t, 2> stColours{};
    bool stEnabled = false;
    std::uint16_t stDuration = 0;
    std::vector<std::string> subtitles;
    std::array<bool, 2> menuBackground{};
    std::uint16_t scrRandomDuration = 0;
    bool desktopBackground = false;
    bool closeOnFullScreen = false;
    bool soundEffects = false;
    bool music = false;
    std::uint8_t musicVolume = 0;
    std::string texturePack;
    std::string mobName;
    bool useCustomSteveSkin = false;
    std::string customSteveSkin;
    // Samples per pixel of the view: -1 lets the renderer decide, else 0, 2, 4 or 8.
    std::int32_t samples = -1;
    SceneOptionValues sceneValues;

    bool operator==(const Settings&) const = default;
};

// The data folder: the executable's folder + "Lumbra_Data/".
std::string dataFolder();
// dataFolder() + "SSConfig.cfg".
std::string settingsFilePath();

// Reads "Lumbra_Data/SSConfig.cfg" into settings and textureSwitches (defaults for what is missing),
// with the scenes' options given, and the subtitle file: "Subtitles.txt", else "SubtitlesDef.txt",
// else the list stays as it is.
void loadSettings(Settings& settings, TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions);
// Writes every key and the scenes' options given back (other sections and keys of the file
// are kept) and "Subtitles.txt", each file replaced whole. A file that cannot be written is added to failures when given,
// else reported. Without a data folder the files go to the user's copy (see dataWritePath).
void saveSettings(const Settings& settings, const TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions,
                  std::vector<FileWriteFailure>* failures = nullptr);
// The default subtitle lines ("SubtitlesDef.txt"); false, lines unchanged, without the file.
bool loadDefaultSubtitles(std::vector<std::string>& lines);
// Puts every field of settings back to its zero state (before loadSettings), the subtitle list emptied.
void resetSettings(Settings& settings);

} // namespace lumbra::inline settings
