#include "game/game_layout.h"

#include "game/game_install.h"
#include "platform/app_paths.h"

bool IsMinecraftDirValid(const std::string& dir)
{
    if (dir.empty())
        return false;
    return FolderExists(WithTrailingSlash(dir) + "bin/") || HasInstalledVersion(dir);
}
