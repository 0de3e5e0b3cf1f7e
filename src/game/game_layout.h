#pragma once
#include <string>

// Where a game folder keeps its parts, in the old layout ("bin/minecraft.jar",
// "texturepacks/", music in "resources/") or today's ("versions/<id>/<id>.jar",
// "resourcepacks/", music through the asset index).

// True when dir + "bin/" is a folder, or dir holds an installed version ("versions/<id>/<id>.jar");
// dir may end with "/", a backslash or neither. An empty dir is never valid (it would name the
// current folder's "bin").
bool IsMinecraftDirValid(const std::string& dir);
