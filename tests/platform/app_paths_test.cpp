/*
 * Checks which folders the program takes for its data and its state. Each case sets or unsets an
 * XDG variable and HOME, calls xdgDataHome or userStateFolder, and compares the resulting path.
 * The environment belongs to the whole process, so the cases run one after another.
 */
#include "platform/app_paths.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace lumbra;

namespace
{
// An XDG folder variable and HOME, and the folder they give.
struct XdgFolderCase {
    const char* Name;
    std::optional<std::string> XdgHome; // nothing: unset
    std::optional<std::string> Home;
    std::string Expected;
};

// ScopedEnv with a value sets the variable, and with the name alone unsets it. The caller must
// keep the returned pointer for as long as the change is needed.
std::unique_ptr<ScopedEnv> SetOrUnset(const char* name, const std::optional<std::string>& value)
{
    return value ? std::make_unique<ScopedEnv>(name, *value) : std::make_unique<ScopedEnv>(name);
}

TEST(AppPathsTest, TheAppDataFolderComesFromTheEnvironment)
{
    // Slashes at the end are cut, except when the path is the root folder itself, which would
    // otherwise become empty.
    const XdgFolderCase cases[] = {
        {"XDG_DATA_HOME wins over HOME", "/x/data", "/home/u", "/x/data"},
        {"its trailing slashes are cut", "/x/data//", "/home/u", "/x/data"},
        {"unset falls back to HOME", std::nullopt, "/home/u", "/home/u/.local/share"},
        {"a HOME with a slash gives no double slash", std::nullopt, "/home/u/", "/home/u/.local/share"},
        {"empty counts as unset", "", "/home/u", "/home/u/.local/share"},
        {"no home at all gives nothing", std::nullopt, std::nullopt, ""},
        {"an empty home gives nothing", "", "", ""},
        {"the root folder stays", "/", "/home/u", "/"},
    };
    for (const XdgFolderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both need names: an unnamed result would be destroyed before the check below.
        const auto xdg = SetOrUnset("XDG_DATA_HOME", c.XdgHome);
        const auto home = SetOrUnset("HOME", c.Home);
        EXPECT_EQ(xdgDataHome(), c.Expected);
    }
}

TEST(AppPathsTest, TheStateFolderComesFromTheEnvironment)
{
    // An XDG path that is not absolute is passed over in favour of HOME, just as an empty one is.
    const XdgFolderCase cases[] = {
        {"XDG_STATE_HOME wins over HOME", "/x/state/", "/home/u", "/x/state"},
        {"unset falls back to HOME", std::nullopt, "/home/u/", "/home/u/.local/state"},
        {"empty counts as unset", "", "/home/u", "/home/u/.local/state"},
        {"a relative one is ignored", "state", "/home/u", "/home/u/.local/state"},
        {"no home at all gives nothing", std::nullopt, std::nullopt, ""},
    };
    for (const XdgFolderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto xdg = SetOrUnset("XDG_STATE_HOME", c.XdgHome);
        const auto home = SetOrUnset("HOME", c.Home);
        EXPECT_EQ(userStateFolder(), c.Expected);
    }
}
} // namespace
