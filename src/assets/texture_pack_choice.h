#pragma once
#include <string>

// The chosen pack that start-up mounts: gameFolder + packFolder + packName
// ("texturepacks/" in the old layout, "resourcepacks/" today; a pack is a zip
// or an unpacked folder). The setting holds a name, never a path: a name with
// a folder separator, "." or "..", or one that names nothing in that folder,
// is reported and gives an empty result, which means no pack (the game's own
// pictures). An empty name gives an empty result silently.
std::string ChosenTexturePackPath(const std::string& gameFolder, const std::string& packName,
                                  const std::string& packFolder = "texturepacks/");
