#include "assets/texture_pack_choice.h"

#include "diag/error_log.h"
#include "platform/app_paths.h"

#include <filesystem>

namespace lumbra::inline assets {

std::string chosenTexturePackPath(const std::string& gameFolder, const std::string& packName,
                                  const std::string& packFolder)
{
    if (packName.empty())
        return {};
    // A separator or a bare "." or ".." would reach files outside the pack
    // folder; the dialog only ever stores a name found inside it.
    if (packName.find_first_of("/\\") != std::string::npos || packName == "." || packName == "..") {
        reportProblem("Texture pack is not a file name: <" + packName + ">", false);
        return {};
    }
    std::string path = withTrailingSlash(gameFolder) + packFolder + packName;
    // A pack the player has since removed is no fault: the game's own
    // pictures serve, and no log is written for it at every start.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) && !std::filesystem::is_directory(path, ec))
        return {};
    return path;
}

} // namespace lumbra::inline assets
