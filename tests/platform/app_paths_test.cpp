#include "platform/app_paths.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace {
struct AppDataCase {
    const char* Name;
    std::optional<std::string> XdgDataHome; // nothing: unset
    std::optional<std::string> Home;
    std::string Expected;
};

TEST(AppPathsTest, TheAppDataFolderComesFromTheEnvironment)
{
    const AppDataCase cases[] = {
        {"XDG_DATA_HOME wins over HOME", "/x/data", "/home/u", "/x/data"},
        {"its trailing slashes are cut", "/x/data//", "/home/u", "/x/data"},
        {"unset falls back to HOME", std::nullopt, "/home/u", "/home/u/.local/share"},
        {"a HOME with a slash gives no double slash", std::nullopt, "/home/u/", "/home/u/.local/share"},
        {"empty counts as unset", "", "/home/u", "/home/u/.local/share"},
        {"no home at all gives nothing", std::nullopt, std::nullopt, ""},
        {"an empty home gives nothing", "", "", ""},
        {"the root folder stays", "/", "/home/u", "/"},
    };
    for (const AppDataCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<ScopedEnv> xdg, home;
        if (c.XdgDataHome)
            xdg.emplace("XDG_DATA_HOME", *c.XdgDataHome);
        else
            xdg.emplace("XDG_DATA_HOME");
        if (c.Home)
            home.emplace("HOME", *c.Home);
        else
            home.emplace("HOME");
        EXPECT_EQ(GetAppDataFolder(), c.Expected);
    }
}
} // namespace
