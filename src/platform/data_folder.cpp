#include "platform/data_folder.h"

#include "platform/app_paths.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
const char* const DataFolderName = "Lumbra_Data/";

// The rest of path after the data folder, or false when path is not inside it.
bool InsideDataFolder(const std::string& path, std::string& rest)
{
    const std::string folder = AppDataFolder();
    if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    rest = path.substr(folder.size());
    return true;
}
} // namespace

std::string AppFolder()
{
    const std::string executable = ExecutableFolder();
    if (FolderExists(executable + DataFolderName))
        return executable;
    std::error_code ec;
    const fs::path installed = fs::weakly_canonical(fs::path(executable) / "../../share/lumbra", ec);
    if (!ec && FolderExists(WithTrailingSlash(installed.string()) + DataFolderName))
        return WithTrailingSlash(installed.string());
    return executable;
}

std::string AppDataFolder() { return AppFolder() + DataFolderName; }

std::string UserDataFolder()
{
    const std::string base = GetAppDataFolder();
    return base.empty() ? std::string() : base + "/lumbra/" + DataFolderName;
}

bool WritesGoToUserDataFolder()
{
    // An installed folder belongs to the package even when we could write it (as root).
    if (AppFolder() != ExecutableFolder())
        return true;
    return access(AppDataFolder().c_str(), W_OK) != 0;
}

std::string DataReadPath(const std::string& path)
{
    std::string rest;
    if (!InsideDataFolder(path, rest) || !WritesGoToUserDataFolder())
        return path;
    const std::string user = UserDataFolder();
    if (user.empty())
        return path;
    std::error_code ec;
    // Only files: a folder of the user's copy holds just what was written, not the whole folder.
    return fs::is_regular_file(user + rest, ec) ? user + rest : path;
}

std::string DataWritePath(const std::string& path)
{
    std::string rest;
    if (!InsideDataFolder(path, rest) || !WritesGoToUserDataFolder())
        return path;
    const std::string user = UserDataFolder();
    if (user.empty())
        return path;
    const std::string target = user + rest;
    ForceFolders(fs::path(target).parent_path().string());
    return target;
}
