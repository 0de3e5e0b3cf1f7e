#pragma once
// A sandbox like a fresh user's for the benchmarks that run the engine in
// their own process: a home and runtime folder of its own, a copy of the
// built data folder, a synthetic game folder without music, and the
// environment pointing at them (audio to the null output).

#include "game_folder.h"
#include "built_data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace lumbra {

// The sandbox's folder ending with "/" ("app/", "home/", "runtime/" and
// "game/" inside); empty when it cannot be made. name tells the folder apart in /tmp.
inline std::string MakeBenchSandbox(const std::string& name)
{
    namespace fs = std::filesystem;
    std::string pattern = "/tmp/lumbra-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return {};
    const std::string sandbox = pattern + "/";
    std::error_code error;
    fs::create_directories(sandbox + "home", error);
    fs::create_directories(sandbox + "runtime", error);
    fs::permissions(sandbox + "runtime", fs::perms::owner_all, fs::perm_options::replace, error);
    fs::create_directories(sandbox + "app", error);
    try {
        CopyBuiltDataFolder(sandbox + "app/Lumbra_Data");
    } catch (const fs::filesystem_error&) {
        return {};
    }
    GameFolderOptions game;
    game.Music = false;
    if (error || !MakeGameFolder(sandbox + "game/", game))
        return {};
    setenv("LUMBRA_APP_DIR", (sandbox + "app").c_str(), 1);
    setenv("HOME", (sandbox + "home").c_str(), 1);
    setenv("XDG_DATA_HOME", (sandbox + "home/.local/share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (sandbox + "runtime").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    return sandbox;
}

} // namespace lumbra
