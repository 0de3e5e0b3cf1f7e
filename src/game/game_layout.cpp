/*
 * Tells which of two folder layouts a game folder follows and answers path questions from that.
 * readGameLayout makes the choice once, through usesVersionLayout, and the GameLayout methods only
 * branch on the stored result, so later changes on disk go unnoticed until it is read again.
 */
#include "game/game_layout.h"

#include "platform/app_paths.h"

namespace lumbra::inline game {

namespace
{
const std::string kOldJar = "bin/minecraft.jar";
} // namespace

std::string GameLayout::jarPath() const
{
    return modern ? version.jar : folder + kOldJar;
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

GameLayout readGameLayout(const std::string& gameFolder, const std::string& wantedVersion)
{
    GameLayout layout;
    layout.folder = withTrailingSlash(gameFolder);
    layout.modern = usesVersionLayout(layout.folder, wantedVersion, layout.version);
    return layout;
}

bool usesVersionLayout(const std::string& gameFolder, const std::string& wanted, GameVersion& chosen)
{
    if (gameFolder.empty() || fileExists(withTrailingSlash(gameFolder) + kOldJar))
        return false;
    return findGameVersion(gameFolder, wanted, chosen);
}

bool isMinecraftDirValid(const std::string& dir)
{
    if (dir.empty())
        return false;
    // A "bin/" folder is enough even with no jar in it, so a valid folder may still have nothing
    // to mount.
    return folderExists(withTrailingSlash(dir) + "bin/") || hasInstalledVersion(dir);
}

MountedGame mountedGameOf(const GameLayout& layout, bool jarRead)
{
    // An unreadable jar gives the same value as the old layout.
    if (!layout.modern || !jarRead)
        return {};
    return {true, layout.version};
}

} // namespace lumbra::inline game
