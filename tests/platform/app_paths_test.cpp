#include "platform/app_paths.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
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
        const auto set = [](const char* name, const std::optional<std::string>& value) {
            return value ? std::make_unique<ScopedEnv>(name, *value) : std::make_unique<ScopedEnv>(name);
        };
        const auto xdg = set("XDG_DATA_HOME", c.XdgDataHome);
        const auto home = set("HOME", c.Home);
        EXPECT_EQ(GetAppDataFolder(), c.Expected);
    }
}
} // namespace
