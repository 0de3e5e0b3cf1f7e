#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "settings/scene_option.h"
#include "settings/texture_switches.h"

// The settings record. The saver runs with the one its application context
// holds (AppContext::settings); the dialog edits that one too. Field names are the keys of "SSConfig.cfg";
// an indexed key such as "Angles[1]" is element 1 of the array field. The
// options of the scenes' own tables are kept by key in SceneValues.
struct TOptions {
    std::uint8_t Mode = 0;
    bool Quality = false;
    bool IgnoreMouseMovement = false;
    std::int32_t BgColour = 0;
    std::string MinecraftDir;
    std::string GameVersion; // the installed version to show; empty lets the folder choose
    bool StretchBg = false;
    bool EnableBackground = false;
    std::int32_t Mode1BlockType = 0;
    std::int32_t Mode2BlockType = 0;
    std::array<std::uint16_t, 2> Angles{}; // degrees, 0 to 359
    std::array<bool, 3> MipMaps{};
    std::array<std::uint16_t, 6> RandomDuration{};
    std::array<double, 2> Scale{};
    std::uint16_t FallChance = 0;
    std::uint16_t FallSpread = 0;
    std::uint16_t FallSpeed = 0;
    std::array<std::int32_t, 2> STColours{};
    bool STEnabled = false;
    std::uint16_t STDuration = 0;
    std::vector<std::string> Subtitles;
    std::array<bool, 2> MenuBackground{};
    std::uint16_t ScrRandomDuration = 0;
    bool DesktopBackground = false;
    bool CloseOnFullScreen = false;
    bool SoundEffects = false;
    bool Music = false;
    std::uint8_t MusicVolume = 0;
    std::string TexturePack;
    std::string MobName;
    bool UseCustomSteveSkin = false;
    std::string CustomSteveSkin;
    // Samples per pixel of the view: -1 lets the renderer decide, else 0, 2, 4 or 8.
    std::int32_t Samples = -1;
    SceneOptionValues SceneValues;

    bool operator==(const TOptions&) const = default;
};

// The data folder: the executable's folder + "Lumbra_Data/".
std::string DataFolder();
// DataFolder() + "SSConfig.cfg".
std::string SettingsFilePath();

// Reads "Lumbra_Data/SSConfig.cfg" into settings and textureSwitches (defaults for what is missing),
// with the scenes' options given, and the subtitle file: "Subtitles.txt", else "SubtitlesDef.txt",
// else the list stays as it is.
void LoadSettings(TOptions& settings, TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions);
// Writes every key and the scenes' options given back (other sections and keys of the file
// are kept) and "Subtitles.txt", each file replaced whole. A file that cannot be written is added to failures when given,
// else reported. Without a data folder the files go to the user's copy (see DataWritePath).
void SaveSettings(const TOptions& settings, const TextureSwitches& textureSwitches,
                  std::span<const SceneOption> sceneOptions,
                  std::vector<FileWriteFailure>* failures = nullptr);
// The default subtitle lines ("SubtitlesDef.txt"); false, lines unchanged, without the file.
bool LoadDefaultSubtitles(std::vector<std::string>& lines);
// Puts every field of settings back to its zero state (before LoadSettings), the subtitle list emptied.
void ResetSettings(TOptions& settings);
