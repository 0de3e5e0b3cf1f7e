#pragma once
#include <string>

// The file of the chosen texture pack that start-up mounts: gameFolder +
// "texturepacks/" + packName. The setting holds a file name, never a path:
// a name with a folder separator, "." or "..", or one that names no file in
// that folder, is reported and gives an empty result, which means no pack
// (the game's own pictures). An empty name gives an empty result silently.
std::string ChosenTexturePackPath(const std::string& gameFolder, const std::string& packName);
