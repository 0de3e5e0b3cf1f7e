#pragma once
#include <string>

namespace lumbra::inline assets {

// The chosen pack that start-up mounts: gameFolder + packFolder + packName
// (packFolder as GameLayout names it; a pack is a zip or an unpacked folder). An empty result means no pack
// (the game's own pictures): for an empty name, and for a name that names nothing in that folder (the pack
// was removed), silently. The setting holds a name, never a path: a name with a folder separator, "." or
// "..", is reported.
std::string chosenTexturePackPath(const std::string& gameFolder, const std::string& packName,
                                  const std::string& packFolder);

} // namespace lumbra::inline assets
