/*
 * Turns the command line of a screensaver host into a HackOptions record and tells whether that
 * command line asks for hack mode at all. Option names are compared without their dashes, numbers
 * go through one strict parser, and the first argument that cannot be used ends the reading with
 * an exception. The window is settled after the loop, because an explicit id outranks the
 * environment wherever it stands on the line.
 */
#include "host/hack_options.h"

#include "render/sample_choice.h"

#include <charconv>
#include <stdexcept>

namespace lumbra::inline host {

namespace {
// "--name" and "-name" are the same option; anything else gives empty.
std::string optionName(const std::string& argument)
{
    // The two-dash test has to come first: "--root" also starts with a single dash and would
    // otherwise come out as "-root".
    if (argument.rfind("--", 0) == 0)
        return argument.substr(2);
    if (argument.rfind("-", 0) == 0)
        return argument.substr(1);
    return {};
}

template <typename T> std::optional<T> parseNumber(const std::string& text, int base = 10)
{
    T value{};
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, error] = std::from_chars(first, last, value, base);
    // The whole text has to be the number. For "12ms" the reading stops at the "m" and the result
    // is empty, as it is for an overflow or a leading space.
    if (text.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<std::uint64_t> parseWindowId(const std::string& text)
{
    std::optional<std::uint64_t> id;
    // from_chars takes no "0x" prefix, so it is cut off: "0x1A" is read as "1A" in base 16 and
    // gives 26. A bare "0x" goes to the decimal branch, which stops at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        id = parseNumber<std::uint64_t>(text.substr(2), 16);
    else
        id = parseNumber<std::uint64_t>(text);
    if (id && *id == 0)
        return std::nullopt;
    return id;
}

bool isHackCommandLine(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments) {
        const std::string name = optionName(argument);
        if (name == "root" || name == "window-id")
            return true;
    }
    return false;
}

HackOptions parseHackOptions(const std::vector<std::string>& arguments, const char* environmentWindow)
{
    HackOptions options;
    std::optional<std::uint64_t> explicitWindow;
    // Moves i on to the value, so the loop does not take it for an option, and a message built
    // from arguments[i] afterwards quotes the value.
    auto value = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= arguments.size())
            throw std::runtime_error("missing value after " + arguments[i]);
        return arguments[++i];
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const std::string name = optionName(argument);
        if (name == "root") {
            // The root window, unless the host names its own window.
        } else if (name == "window-id") {
            explicitWindow = parseWindowId(value(i));
            if (!explicitWindow)
                throw std::runtime_error("not a window id: " + arguments[i]);
        } else if (name == "delay") {
            auto delay = parseNumber<std::int64_t>(value(i));
            if (!delay || *delay < 0)
                throw std::runtime_error("not a delay in microseconds: " + arguments[i]);
            options.delayMicroseconds = *delay;
        } else if (name == "fps") {
            options.showFrameRate = true;
        } else if (name == "mode") {
            auto mode = parseNumber<unsigned>(value(i));
            if (!mode || *mode > 6)
                throw std::runtime_error("not a scene mode (0 to 6): " + arguments[i]);
            options.mode = static_cast<std::uint8_t>(*mode);
        } else if (name == "music") {
            options.music = true;
        } else if (name == "no-music") {
            options.music = false;
        } else if (name == "game-folder") {
            options.gameFolder = value(i);
        } else if (name == "samples") {
            auto samples = parseNumber<std::int32_t>(value(i));
            if (!samples || !isSampleSetting(*samples))
                throw std::runtime_error("not a sample count (-1 automatic, 0, 2, 4 or 8): " + arguments[i]);
            options.samples = *samples;
        } else {
            throw std::runtime_error("unknown option: " + argument);
        }
    }
    if (explicitWindow) {
        options.window = *explicitWindow;
    } else if (environmentWindow && *environmentWindow) {
        // Reached only without --window-id, so an unreadable environment value does not stop a run
        // that names its window.
        auto hostWindow = parseWindowId(environmentWindow);
        if (!hostWindow)
            throw std::runtime_error(std::string("XSCREENSAVER_WINDOW is not a window id: ") + environmentWindow);
        options.window = *hostWindow;
    }
    return options;
}

} // namespace lumbra::inline host
