#include "assets/game_mount.h"

#include "assets/texture_pack_choice.h"
#include "assets/archive_stack.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "settings/settings.h"

#include <exception>
#include <vector>

namespace lumbra::inline assets {

namespace
{

// An archive that cannot be opened is reported and left out; the other
// sources (in the end the data folder's pictures) serve instead.
bool mount(ArchiveStack& zips, const std::string& archive)
{
    try {
        return zips.mount(archive);
    } catch (const std::exception& error) {
        reportProblem(error.what(), false);
        return false;
    }
}

} // namespace

void mountGameFiles(ArchiveStack& zips, const Settings& settings)
{
    zips.mountedGame = MountedGame{};
    const GameLayout layout = readGameLayout(settings.minecraftDir, settings.gameVersion);
    const std::string jar = layout.jarPath();
    // The old layout goes on to its pack without a jar (the pack's pictures
    // still serve); today's needs its version's jar.
    const bool jarRead = (layout.modern || fileExists(jar)) && mount(zips, jar);
    if (layout.modern && !jarRead)
        return;
    zips.mountedGame = mountedGameOf(layout, jarRead);
    const std::string pack =
        chosenTexturePackPath(layout.folder, settings.texturePack, layout.packFolderName());
    if (!pack.empty())
        mount(zips, pack);
}

std::string findGamePicture(const ArchiveStack* zips, const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    if (!zips)
        return names.front();
    for (std::int32_t archive = zips->count() - 1; archive >= 0; --archive) {
        const MountedArchive zip = zips->mounted(archive);
        if (!zip.archive || zip.disabled)
            continue;
        for (const std::string& name : names)
            if (zip.archive->findEntry(name) >= 0)
                return name;
    }
    return names.front();
}

std::string gameSkinName(const ArchiveStack* zips, const std::string& oldName)
{
    const std::string entity = "assets/minecraft/textures/entity/";
    std::vector<std::string> names = {oldName};
    if (oldName == "mob/char.png")
        names.insert(names.end(), {entity + "player/wide/steve.png", entity + "steve.png"});
    else if (oldName == "mob/zombie.png")
        names.push_back(entity + "zombie/zombie.png");
    else if (oldName == "mob/creeper.png")
        names.push_back(entity + "creeper/creeper.png");
    return findGamePicture(zips, names);
}

} // namespace lumbra::inline assets
