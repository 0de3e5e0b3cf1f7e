/*
 * Decides from the environment and the program's arguments whether to run as a Wayland client, and
 * points Qt at the matching platform when nothing else has chosen one.
 */
#include "platform/wayland/wayland_session.h"

#include <cstdlib>

namespace lumbra::inline platform {

namespace {
// Only the start is compared: "wayland-egl" and "wayland;xcb" match, "xcb;wayland" does not.
bool isWaylandPlatformName(const std::string& name) { return name.rfind("wayland", 0) == 0; }

// Qt's own -platform NAME (also --platform, -platform=NAME); empty when absent.
std::string platformArgument(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        for (const std::string prefix : {"-platform", "--platform"}) {
            // As the last argument, the bare option has no value and counts as absent.
            if (argument == prefix && i + 1 < arguments.size())
                return arguments[i + 1];
            if (argument.rfind(prefix + "=", 0) == 0)
                return argument.substr(prefix.size() + 1);
        }
    }
    return {};
}
} // namespace

bool waylandSessionWanted(const std::vector<std::string>& arguments)
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (!display || !*display)
        return false;
    // The argument outranks QT_QPA_PLATFORM: "-platform xcb" gives false even when the variable
    // says wayland.
    const std::string argument = platformArgument(arguments);
    if (!argument.empty())
        return isWaylandPlatformName(argument);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return !platform || !*platform || isWaylandPlatformName(platform);
}

void chooseQtPlatformForSession(const std::vector<std::string>& arguments)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // The 1 lets setenv replace a variable that is set but empty, which the test counts as no
    // choice.
    if (waylandSessionWanted(arguments) && (!platform || !*platform) && platformArgument(arguments).empty())
        setenv("QT_QPA_PLATFORM", "wayland;xcb", 1);
}

} // namespace lumbra::inline platform
