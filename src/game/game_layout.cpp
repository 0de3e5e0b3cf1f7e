#include "game/game_layout.h"

#include "platform/app_paths.h"

namespace
{
const std::string OldJar = "bin/minecraft.jar";
} // namespace

std::string GameLayout::jarPath() const
{
    return modern ? version.Jar : folder + OldJar;
}

std::string GameLayout::packFolderName() const
{
    return modern ? "resourcepacks/" : "texturepacks/";
}

std::vector<std::string> GameLayout::musicFolders() const
{
    if (modern)
        return {};
    return {folder + "resources/music/", folder + "resources/newmusic/"};
}

GameLayout ReadGameLayout(const std::string& gameFolder, const std::string& wantedVersion)
{
    GameLayout layout;
    layout.folder = WithTrailingSlash(gameFolder);
    layout.modern = UsesVersionLayout(layout.folder, wantedVersion, layout.version);
    return layout;
}

bool UsesVersionLayout(const std::string& gameFolder, const std::string& wanted, TGameVersion& chosen)
{
    if (gameFolder.empty() || FileExists(WithTrailingSlash(gameFolder) + OldJar))
        return false;
    return FindGameVersion(gameFolder, wanted, chosen);
}

bool IsMinecraftDirValid(const std::string& dir)
{
    if (dir.empty())
        return false;
    return FolderExists(WithTrailingSlash(dir) + "bin/") || HasInstalledVersion(dir);
}

TMountedGame MountedGameOf(const GameLayout& layout, bool jarRead)
{
    if (!layout.modern || !jarRead)
        return {};
    return {true, layout.version};
}
