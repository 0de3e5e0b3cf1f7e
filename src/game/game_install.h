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
    std::string jar;          // the jar of its pictures: its own, or an ancestor's ("inheritsFrom")
    std::string assetIndexId; // "assetIndex" id (or the older "assets"), its own or an ancestor's
    std::string type;         // "release", "snapshot", … ; empty without a description
    std::string releaseTime;  // as written ("2023-06-12T13:25:51+00:00")
    // A mod loader's version (one that inherits, or names another version's
    // "jar"): the game version it runs on, at the end of its chain. Empty
    // for the game's own versions.
    std::string runsOn;
};

// How far "inheritsFrom" is followed: loaders inherit one or two steps; a
// longer chain is taken for a damaged folder.
constexpr int kMaxInheritDepth = 8;

// True when folder + "versions/" holds a folder <id> with a "<id>.jar" that is not empty (a
// loader's placeholder is none). Reads no description, so that checking a folder stays cheap.
bool hasInstalledVersion(const std::string& gameFolder);

// Every usable installed version, sorted by id. A version's pictures come
// from its own jar ("<id>.jar", or that of the version its "jar" names) when
// that is a readable jar with the game's pictures, else from the first
// ancestor's along "inheritsFrom" that is; when none is, the first one that
// is not empty (so that opening it tells why it cannot be read). The asset
// index comes the same way. A version with no such jar on its chain, or
// whose chain loops or runs deeper than kMaxInheritDepth, is left out with
// one report. A version without a description, or with one that cannot be
// read (reported once), is listed with its own jar and an empty type.
std::vector<GameVersion> listGameVersions(const std::string& gameFolder);

// The version the saver uses, from versions as listed: the one named by
// wanted (the GameVersion setting) when installed; else the one named by the
// launcher's "lastVersionId" when installed; else the game's own release
// with the newest "releaseTime" (a loader's version counts only when named:
// its installer dates it by the install); else (only snapshots or
// undescribed versions, or with "latest-snapshot") the game's own newest of
// any type; else the newest of all. False when nothing is installed.
bool chooseGameVersion(const std::vector<GameVersion>& versions, const std::string& wanted,
                       const std::string& launcherVersion, GameVersion& chosen);

// The "lastVersionId" that launcher_profiles.json points at: that of the
// profile named by "selectedProfile", else of the profile used last
// ("lastUsed"), else a top-level one. A profile of type "latest-release" or
// "latest-snapshot" without a version of its own gives its type. Empty when
// there is none; a damaged file is reported.
std::string launcherLastVersion(const std::string& gameFolder);

// listGameVersions, launcherLastVersion and chooseGameVersion in one, for the
// folder and the GameVersion setting.
bool findGameVersion(const std::string& gameFolder, const std::string& wanted, GameVersion& chosen);

} // namespace lumbra::inline game
