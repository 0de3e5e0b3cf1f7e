#pragma once
#include <string>
#include <vector>

#include "game/game_install.h"

namespace lumbra::inline game {

// Where a game folder keeps its parts, in the old layout ("bin/minecraft.jar",
// "texturepacks/", music in "resources/") or today's ("versions/<id>/<id>.jar",
// "resourcepacks/", music through the asset index).

// The layout a game folder is read in, with the version it shows.
struct GameLayout {
    std::string folder; // the game folder, ending in "/" (empty when none is set)
    bool modern = false;
    GameVersion version; // today's layout only

    // The archive of the game's pictures: "bin/minecraft.jar", or the version's jar.
    std::string jarPath() const;
    // The folder of the player's packs, relative to the game folder:
    // "texturepacks/" (zips) in the old layout, "resourcepacks/" today.
    std::string packFolderName() const;
    std::string packFolder() const { return folder + packFolderName(); }
    // Today's packs may also be unpacked folders; the old layout's are zips only.
    bool packsMayBeFolders() const { return modern; }
    // The folders whose ".ogg" files are the game's songs, in the order
    // they are listed. None today: the asset index names the songs.
    std::vector<std::string> musicFolders() const;
};

// The layout of gameFolder: today's when usesVersionLayout says so (the
// GameVersion setting wantedVersion chooses the version), else the old one.
GameLayout readGameLayout(const std::string& gameFolder, const std::string& wantedVersion);

// True when the folder is read in today's layout: it has no
// "bin/minecraft.jar" (the old layout wins wherever it is present) and
// findGameVersion finds a version, which goes into chosen.
bool usesVersionLayout(const std::string& gameFolder, const std::string& wanted, GameVersion& chosen);

// True when dir + "bin/" is a folder, or dir holds an installed version ("versions/<id>/<id>.jar");
// dir may end with "/", a backslash or neither. An empty dir is never valid (it would name the
// current folder's "bin").
bool isMinecraftDirValid(const std::string& dir);

// What an archive stack holds of the game: the old layout ("bin/minecraft.jar"
// and a texture pack) or today's (a version's jar and a resource pack).
struct MountedGame {
    bool modern = false;
    GameVersion version; // Modern only
};

// The mounted game once layout's jar has been mounted: today's layout counts
// only when its jar could be read (jarRead).
MountedGame mountedGameOf(const GameLayout& layout, bool jarRead);

} // namespace lumbra::inline game
