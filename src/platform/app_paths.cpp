#include "platform/app_paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// An XDG base folder without trailing "/": the variable's value, else
// $HOME/underHome; empty when neither can be found.
std::string xdgBaseFolder(const char* variable, const char* underHome, bool absoluteOnly)
{
    std::string folder = Env(variable);
    if (folder.empty() || (absoluteOnly && folder.front() != '/')) {
        const std::string home = Env("HOME");
        if (home.empty())
            return {};
        folder = WithTrailingSlash(home) + underHome;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}
} // namespace

std::string ExecutableFolder()
{
    std::string overridden = Env("LUMBRA_APP_DIR");
    if (!overridden.empty())
        return WithTrailingSlash(overridden);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return WithTrailingSlash(fs::current_path(ec).string());
    return WithTrailingSlash(exe.parent_path().string());
}

std::string GetAppDataFolder()
{
    return xdgBaseFolder("XDG_DATA_HOME", ".local/share", false);
}

std::string userStateFolder()
{
    // A relative value is not a usable base folder: it would follow the working folder.
    return xdgBaseFolder("XDG_STATE_HOME", ".local/state", true);
}

std::string DefaultMinecraftDir()
{
    std::string home = Env("HOME");
    if (home.empty())
        return ".minecraft/";
    return WithTrailingSlash(home) + ".minecraft/";
}

bool FolderExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool ForceFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}
