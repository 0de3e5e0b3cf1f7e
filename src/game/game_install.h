#pragma once
#include <string>
#include <vector>

namespace lumbra::inline game {

// Today's game folders keep every installed version in "versions/<id>/":
// "<id>.json" describes it, "<id>.jar" holds its pictures. These functions
// pick the version the saver shows; they sit here, below the pictures and the
// music, because both need the same choice.

struct GameVersion {
    std::string id;
    std::string jar;          // the jar used: its own, or its parent's ("inheritsFrom")
    std::string assetIndexId; // "assetIndex" id (or the older "assets"), its own or its parent's
    std::string type;         // "release", "snapshot", … ; empty without a description
    std::string releaseTime;  // as written ("2023-06-12T13:25:51+00:00")
};

// True when folder + "versions/" holds a folder <id> with "<id>.jar". Reads no
// description, so that checking a folder stays cheap.
bool hasInstalledVersion(const std::string& gameFolder);

// Every installed version: each versions/<id>/ whose jar (its own, or its
// parent's) exists. A version without a description, or with one that cannot
// be read (reported once through the error log), is listed with its jar and
// an empty type.
std::vector<GameVersion> listGameVersions(const std::string& gameFolder);

// The version the saver uses, from versions as listed: the one named by
// wanted (the GameVersion setting) when installed; else the one named by the
// launcher's "lastVersionId" when installed; else the release with the newest
// "releaseTime"; else (only snapshots or undescribed versions) the newest of
// any type. False when nothing is installed.
bool chooseGameVersion(const std::vector<GameVersion>& versions, const std::string& wanted,
                       const std::string& launcherVersion, GameVersion& chosen);

// The "lastVersionId" that launcher_profiles.json points at: that of the
// profile named by "selectedProfile", else of the profile used last
// ("lastUsed"), else a top-level one. Empty when there is none; a damaged
// file is reported.
std::string launcherLastVersion(const std::string& gameFolder);

// listGameVersions, launcherLastVersion and chooseGameVersion in one, for the
// folder and the GameVersion setting.
bool findGameVersion(const std::string& gameFolder, const std::string& wanted, GameVersion& chosen);

} // namespace lumbra::inline game
