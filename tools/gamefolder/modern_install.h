#pragma once
#include <string>
#include <vector>

#include "game_folder.h"

namespace lumbra {

// Synthetic game folders in today's layout: "versions/<id>/<id>.jar" with one
// picture per block, "assets/indexes" with "assets/objects" for the music,
// "resourcepacks/" and "launcher_profiles.json". Every picture and tone is
// generated here.

// The three eras of block picture names a jar can have.
enum class JarEra {
    Flat,   // block pictures in "textures/blocks/" at the root, skins in "mob/"
    Blocks, // "assets/minecraft/textures/blocks/", "entity/steve.png" (64 x 32)
    Block,  // "assets/minecraft/textures/block/", "entity/player/wide/steve.png" (64 x 64)
};

// What a version's jar holds.
enum class JarContent {
    Game,     // the game's pictures and skins (and what else the options say)
    Empty,    // a file of no bytes, as loaders' installers leave for the launcher
    CodeOnly, // a zip with a manifest and a class file but no pictures
};

struct VersionOptions {
    std::string Id = "1.20.1";
    JarEra Era = JarEra::Block;
    std::string Type = "release";
    std::string ReleaseTime = "2023-06-12T13:25:51+00:00";
    std::string AssetIndex = "5";  // empty: no "assetIndex"
    std::string InheritsFrom;      // "inheritsFrom"
    bool Jar = true;               // false: a version that only describes itself
    JarContent Content = JarContent::Game;
    std::string JarOf;             // "jar": the version whose jar it borrows
    std::string MainClass = "net.minecraft.client.main.Main";
    std::vector<std::string> Libraries; // "libraries": maven names
    bool OptionsBackground = true; // the menu backdrop (gone from the newest versions)
    bool DamagedDescription = false;
    int TileSize = 16;
};

struct ResourcePackOptions {
    std::string FileName = "Pack.zip"; // inside "resourcepacks/"
    bool Unpacked = false;             // a folder of that name instead of a zip
    JarEra Era = JarEra::Block;
    int TileSize = 32;
    bool Stone = true; // the only block picture it has
    bool Skins = false;
};

// The mod loaders whose installers add a version of their own.
enum class ModLoader { Fabric, Quilt, Forge, LegacyForge, NeoForge, OptiFine };

// The version a loader's installer adds for the game version base (one of
// the install's versions, of that era), described as the installer writes
// it: Fabric and Quilt an empty placeholder jar and their install time as
// "releaseTime"; Forge a jar of its own code without pictures, NeoForge no
// jar, the older Forge no jar but the game's named as its "jar"; OptiFine a
// copy of the game's jar. All inherit from base.
VersionOptions LoaderVersion(ModLoader loader, const VersionOptions& base);

struct LauncherProfile {
    std::string Name, Type = "custom", LastVersionId;
    std::string LastUsed = "2024-01-01T10:00:00.000Z";
};

struct ModernInstallOptions {
    std::vector<VersionOptions> Versions = {VersionOptions{}};
    std::string LastVersionId; // the launcher's choice; empty: no launcher_profiles.json
    // More profiles of launcher_profiles.json (written also without LastVersionId).
    std::vector<LauncherProfile> Profiles;
    bool Music = true;         // an index with songs, and their objects
    double MusicSeconds = 2.0;
    std::vector<ResourcePackOptions> Packs;
};

// The block pictures a generated jar holds, by the tile of the old terrain
// layout they belong in (column, row) and their names per era. Pictures that
// the game tints are grey (GreyTileLevel); the others have GameTileColour of
// their tile. The water picture is a column of four frames, the first of
// which has the tile's colour.
struct GeneratedBlock {
    int Column, Row;
    const char* Names[3]; // per JarEra, without folder and ".png"
    bool Grey;
};
const std::vector<GeneratedBlock>& GeneratedBlocks();
constexpr std::uint8_t GreyTileLevel = 200;

// The picture names' folder in an era ("assets/minecraft/textures/block/").
std::string JarBlockFolder(JarEra era);

// The colour of the generated options background of a version.
Rgba OptionsBackgroundColour();

// The songs of a generated index, by their names in it ("minecraft/sounds/…"),
// and their tones: music/game/calm1.ogg (mono, 22050 Hz, 440 Hz),
// music/menu/menu1.ogg (stereo, 44100 Hz, 660 Hz), records/cat.ogg (stereo,
// 44100 Hz, 880 Hz). The index also names a sound and a language file that
// are no songs.
std::vector<std::string> GeneratedSongNames();
// The object file of an index name ("assets/objects/ab/ab…"), relative to the folder.
std::string ObjectPath(const std::string& indexName);

// Writes the install into dir (created when missing). False when any file
// cannot be written.
bool MakeModernInstall(const std::string& dir, const ModernInstallOptions& options = {});

} // namespace lumbra
