/*
 * Turns the argument list into a run mode, a preview window number or a Wayland output number.
 * Both parsers read numbers through strToInt, whose exceptions pass on to the caller.
 */
#include "host/command_line.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace lumbra::inline host {

namespace {
std::int64_t strToInt(const std::string& text)
{
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is skipped here.
    if (first != last && *first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be used up: "12x" stops at the "x" and throws, as does a number too
    // large for 64 bits.
    if (text.empty() || error != std::errc() || end != last)
        throw std::runtime_error("'" + text + "' is not a valid integer value");
    return value;
}
} // namespace

void parseCommandLine(const std::vector<std::string>& arguments, std::uint8_t& runMode,
                      std::int64_t& previewHostWindow)
{
    std::string key = "/C";
    // An empty first argument has no letter to read; it configures, like no argument.
    if (!arguments.empty() && !arguments[0].empty()) {
        const std::string& first = arguments[0];
        if (first.size() == 1) {
            key = "/" + first;
        } else {
            // Only two characters count: "-preview" becomes "-p", then "/p", and "/P" below. A
            // lone "p" ends up the same.
            key = first.substr(0, 2);
            if (key[0] == '-')
                key[0] = '/';
        }
    }
    // Every path above leaves at least two characters in key. The cast matters because
    // std::toupper is undefined for negative char values.
    key[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[1])));

    if (key == "/P") {
        runMode = RunModePreview;
        if (arguments.size() == 2)
            previewHostWindow = strToInt(arguments[1]);
    } else if (key == "/C") {
        runMode = RunModeConfigure;
    } else {
        // Any other switch lands here, not just "/S".
        runMode = RunModeShow;
    }
}

std::optional<std::uint32_t> waylandOutputArgument(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--wayland-output")
            continue;
        if (i + 1 >= arguments.size())
            throw std::runtime_error("missing value after --wayland-output");
        const std::int64_t value = strToInt(arguments[i + 1]);
        // Checked before narrowing, since 4294967296 would otherwise wrap to output 0.
        if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
            throw std::runtime_error("'" + arguments[i + 1] + "' is not an output");
        return static_cast<std::uint32_t>(value);
    }
    return std::nullopt;
}

} // namespace lumbra::inline host
