/*
 * Checks how the environment and the command line decide between Wayland and X11. The first test
 * runs a table through waylandSessionWanted, and the second looks at what
 * chooseQtPlatformForSession leaves in QT_QPA_PLATFORM. Both set the variables through ScopedEnv
 * objects, which have to stay alive across the call being tested.
 */
#include "platform/wayland/wayland_session.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace lumbra;

namespace {

// An empty optional means the variable is unset, while "" means it is set but empty. The table
// expects both to count as no choice.
struct SessionCase {
    const char* name;
    std::optional<std::string> waylandDisplay;
    std::optional<std::string> qtPlatform;
    std::vector<std::string> arguments;
    bool wanted;
};

// ScopedEnv with a name alone unsets the variable. The caller must hold on to the result, because
// the setting belongs to the object's lifetime.
std::unique_ptr<ScopedEnv> setOrUnset(const std::string& name, const std::optional<std::string>& value)
{
    return value ? std::make_unique<ScopedEnv>(name, *value) : std::make_unique<ScopedEnv>(name);
}

} // namespace

TEST(WaylandSession, WantedWhereACompositorIsNamedAndNothingAsksForX11)
{
    // A platform argument outranks QT_QPA_PLATFORM: with the variable at xcb and "-platform
    // wayland" given, Wayland is wanted. Without a named compositor the answer is no.
    const std::vector<SessionCase> cases = {
        {"no compositor", std::nullopt, std::nullopt, {"/s"}, false},
        {"empty compositor name", "", std::nullopt, {"/s"}, false},
        {"compositor alone", "wayland-0", std::nullopt, {"/s"}, true},
        {"empty platform", "wayland-0", "", {"/s"}, true},
        {"Qt asked for Wayland", "wayland-0", "wayland", {"/s"}, true},
        {"Qt asked for Wayland's EGL", "wayland-0", "wayland-egl", {"/s"}, true},
        {"Qt asked for X11", "wayland-0", "xcb", {"/s"}, false},
        {"Qt asked for no window system", "wayland-0", "offscreen", {"/s"}, false},
        {"argument asks for X11", "wayland-0", std::nullopt, {"/s", "-platform", "xcb"}, false},
        {"argument with equals asks for X11", "wayland-0", std::nullopt, {"/s", "--platform=xcb"}, false},
        {"argument wins over the variable", "wayland-0", "xcb", {"/s", "-platform", "wayland"}, true},
    };
    for (const SessionCase& c : cases) {
        const auto display = setOrUnset("WAYLAND_DISPLAY", c.waylandDisplay);
        const auto platform = setOrUnset("QT_QPA_PLATFORM", c.qtPlatform);
        EXPECT_EQ(waylandSessionWanted(c.arguments), c.wanted) << c.name;
    }
}

TEST(WaylandSession, QtIsPointedAtWaylandOnlyWhereNothingChoseItsPlatform)
{
    {
        ScopedEnv display("WAYLAND_DISPLAY", "wayland-0");
        ScopedEnv platform("QT_QPA_PLATFORM");
        chooseQtPlatformForSession({"/c"});
        // Qt reads this variable when the application object is created, so the choice has to be
        // in the process environment by then.
        ASSERT_NE(std::getenv("QT_QPA_PLATFORM"), nullptr);
        // Falls back to X11 where Qt has no Wayland platform.
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "wayland;xcb");
    }
    {
        ScopedEnv display("WAYLAND_DISPLAY", "wayland-0");
        // A platform that was already chosen must survive, even though a compositor is named.
        ScopedEnv platform("QT_QPA_PLATFORM", "xcb");
        chooseQtPlatformForSession({"/c"});
        EXPECT_STREQ(std::getenv("QT_QPA_PLATFORM"), "xcb");
    }
    {
        // With no compositor the variable must stay unset, which leaves Qt to its own default.
        ScopedEnv display("WAYLAND_DISPLAY");
        ScopedEnv platform("QT_QPA_PLATFORM");
        chooseQtPlatformForSession({"/c"});
        EXPECT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    }
}
