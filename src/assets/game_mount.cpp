#include "assets/game_mount.h"

#include "assets/texture_pack_choice.h"
#include "assets/zip_file_system.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "settings/settings.h"

#include <exception>
#include <vector>

namespace
{

// An archive that cannot be opened is reported and left out; the other
// sources (in the end the data folder's pictures) serve instead.
bool Mount(TMC_ZIPFileSystem& zips, const std::string& archive)
{
    try {
        return zips.AddArchive(archive);
    } catch (const std::exception& error) {
        AddToErrorLog(error.what(), false);
        return false;
    }
}

} // namespace

void MountGameFiles(TMC_ZIPFileSystem& zips, const TOptions& settings)
{
    zips.mountedGame = TMountedGame{};
    const GameLayout layout = ReadGameLayout(settings.MinecraftDir, settings.GameVersion);
    const std::string jar = layout.jarPath();
    // The old layout goes on to its pack without a jar (the pack's pictures
    // still serve); today's needs its version's jar.
    const bool jarRead = (layout.modern || FileExists(jar)) && Mount(zips, jar);
    if (layout.modern && !jarRead)
        return;
    zips.mountedGame = MountedGameOf(layout, jarRead);
    const std::string pack =
        ChosenTexturePackPath(layout.folder, settings.TexturePack, layout.packFolderName());
    if (!pack.empty())
        Mount(zips, pack);
}

std::string FindGamePicture(const TMC_ZIPFileSystem* zips, const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    if (!zips)
        return names.front();
    for (std::int32_t archive = zips->Count() - 1; archive >= 0; --archive) {
        TMCZip zip;
        zips->GetItem(archive, zip);
        if (!zip.Archive || zip.Disabled)
            continue;
        for (const std::string& name : names)
            if (zip.Archive->FindEntry(name) >= 0)
                return name;
    }
    return names.front();
}

std::string GameSkinName(const TMC_ZIPFileSystem* zips, const std::string& oldName)
{
    const std::string entity = "assets/minecraft/textures/entity/";
    std::vector<std::string> names = {oldName};
    if (oldName == "mob/char.png")
        names.insert(names.end(), {entity + "player/wide/steve.png", entity + "steve.png"});
    else if (oldName == "mob/zombie.png")
        names.push_back(entity + "zombie/zombie.png");
    else if (oldName == "mob/creeper.png")
        names.push_back(entity + "creeper/creeper.png");
    return FindGamePicture(zips, names);
}
