/*
 * Works out folders from environment variables, falling back on the home folder or the running
 * executable's place, and answers simple questions about paths. An unset variable and an empty one
 * count the same, because env turns both into an empty string. The file system calls take an
 * error_code, so a failure shows in the result instead of as an exception.
 */
#include "platform/app_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace lumbra::inline platform {

namespace fs = std::filesystem;

namespace {
std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An XDG base folder without trailing "/": the variable's value, else
// $HOME/underHome; empty when neither can be found.
std::string xdgBaseFolder(const char* variable, const char* underHome, bool absoluteOnly)
{
    std::string folder = env(variable);
    if (folder.empty() || (absoluteOnly && folder.front() != '/')) {
        const std::string home = env("HOME");
        if (home.empty())
            return {};
        folder = withTrailingSlash(home) + underHome;
    }
    // The size test spares the root folder: "/data//" becomes "/data", while "/" stays as it is.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
} // namespace

std::string executableFolder()
{
    std::string overridden = env("LUMBRA_APP_DIR");
    if (!overridden.empty())
        return withTrailingSlash(overridden);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable link the working folder stands in for the executable's.
    if (ec)
        return withTrailingSlash(fs::current_path(ec).string());
    return withTrailingSlash(exe.parent_path().string());
}

std::string xdgDataHome()
{
    return xdgBaseFolder("XDG_DATA_HOME", ".local/share", false);
}

std::string userStateFolder()
{
    // A relative value is not a usable base folder: it would follow the working folder.
    return xdgBaseFolder("XDG_STATE_HOME", ".local/state", true);
}

std::string defaultGameFolder()
{
    std::string home = env("HOME");
    if (home.empty())
        return ".minecraft/";
    return withTrailingSlash(home) + ".minecraft/";
}

bool folderExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool fileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool makeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories also returns false when the folder was already there, so the folder
    // itself is checked.
    return fs::is_directory(path, ec);
}

} // namespace lumbra::inline platform
