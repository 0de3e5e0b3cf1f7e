#include "platform/data_folder.h"

#include "platform/app_paths.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace lumbra::inline platform {

namespace fs = std::filesystem;

namespace {
const char* const kDataFolderName = "Lumbra_Data/";

// Where the folder holding the data folder is, worked out from the
// executable's folder (a canonical path and a few stats).
std::string findAppFolder(const std::string& executable)
{
    if (folderExists(executable + kDataFolderName))
        return executable;
    std::error_code ec;
    const fs::path installed = fs::weakly_canonical(fs::path(executable) / "../../share/lumbra", ec);
    if (!ec && folderExists(withTrailingSlash(installed.string()) + kDataFolderName))
        return withTrailingSlash(installed.string());
    return executable;
}

// The user's copy of path when path is inside the data folder and writes go
// to the user's copy; nothing otherwise.
std::optional<std::string> userCopyOf(const std::string& path)
{
    const std::string folder = installedDataFolder();
    if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0 ||
        !writesGoToUserDataFolder())
        return std::nullopt;
    const std::string user = userDataFolder();
    if (user.empty())
        return std::nullopt;
    return user + path.substr(folder.size());
}
} // namespace

std::string installFolder()
{
    // Asked for on every file of the data folder; the answer changes only
    // with the executable's folder (which a test may move with
    // LUMBRA_APP_DIR), so it is kept for the folder it was found for.
    static std::mutex lock;
    static std::string cachedFor, cached;
    const std::string executable = executableFolder();
    const std::lock_guard<std::mutex> guard(lock);
    if (cached.empty() || cachedFor != executable) {
        cached = findAppFolder(executable);
        cachedFor = executable;
    }
    return cached;
}

std::string installedDataFolder() { return installFolder() + kDataFolderName; }

std::string userDataFolder()
{
    const std::string base = xdgDataHome();
    return base.empty() ? std::string() : base + "/lumbra/" + kDataFolderName;
}

bool writesGoToUserDataFolder()
{
    // An installed folder belongs to the package even when we could write it (as root).
    if (installFolder() != executableFolder())
        return true;
    return access(installedDataFolder().c_str(), W_OK) != 0;
}

std::string dataReadPath(const std::string& path)
{
    const std::optional<std::string> user = userCopyOf(path);
    std::error_code ec;
    // Only files: a folder of the user's copy holds just what was written, not the whole folder.
    return user && fs::is_regular_file(*user, ec) ? *user : path;
}

std::string dataWritePath(const std::string& path)
{
    const std::optional<std::string> user = userCopyOf(path);
    if (!user)
        return path;
    makeFolders(fs::path(*user).parent_path().string());
    return *user;
}

} // namespace lumbra::inline platform
