#pragma once
#include <string>

#include "game/game_layout.h"

namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline assets {

class ArchiveStack;

// Mounts the game folder's archives into zips: the old layout exactly as
// ever when "bin/minecraft.jar" exists or no version is installed; else the
// chosen version's jar, then the chosen resource pack over it (TexturePack
// names a zip or an unpacked folder in "resourcepacks/"). An archive that cannot be opened is
// reported and left out; the saver goes on with what it has.
void mountGameFiles(ArchiveStack& zips, const Settings& settings);

// A picture of the mounted game by the first of its names found: the newest
// archive first, each name in turn, so that a pack's picture wins over the
// jar's under any of the names. The first name when none is found.
std::string findGamePicture(const ArchiveStack* zips, const std::vector<std::string>& names);

// The archive name of a creature's skin in the mounted game, for the old
// name ("mob/char.png", "mob/zombie.png", "mob/creeper.png"): today's
// names ("entity/…") are tried where the old one is missing.
std::string gameSkinName(const ArchiveStack* zips, const std::string& oldName);

} // namespace lumbra::inline assets
