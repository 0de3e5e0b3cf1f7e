/*
 * Checks how the saver's arguments become a run mode and a host window handle. A table of argument
 * lists runs through parseCommandLine, which writes both results into variables of the caller;
 * separate tests cover handles it refuses and the modes that leave the handle alone. The last test
 * covers waylandOutputArgument, which returns its number or nothing instead.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <stdexcept>
#include <string>

using namespace lumbra;

namespace {
struct SwitchCase {
    std::vector<std::string> Arguments;
    std::uint8_t Mode;
    std::int64_t Host;
};

// GoogleTest finds this by the namespace of SwitchCase, so the two must stay together. Mode is
// turned into an int because a std::uint8_t would be printed as a character.
void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << "arguments {";
    for (const std::string& argument : c.Arguments)
        *out << " \"" << argument << "\"";
    *out << " } -> mode " << int(c.Mode) << ", host " << c.Host;
}

class CommandLineTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineTest, SelectsModeAndHost)
{
    const SwitchCase& c = GetParam();
    // The odd start value makes a parse that never writes the mode show up as a mismatch.
    std::uint8_t mode = 99;
    std::int64_t host = 0;
    parseCommandLine(c.Arguments, mode, host);
    EXPECT_EQ(mode, c.Mode);
    EXPECT_EQ(host, c.Host);
}

// The prefix may be a slash, a dash or nothing, and case does not matter. No switch means
// configure, while an unknown one such as /x means show. Preview takes a handle only from exactly
// one further argument: /p 4711 gives 4711, but /p:4711 and /p 4711 word leave it 0.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTest,
    ::testing::Values(SwitchCase{{}, RunModeConfigure, 0}, SwitchCase{{""}, RunModeConfigure, 0},
                      SwitchCase{{"/s"}, RunModeShow, 0}, SwitchCase{{"-S"}, RunModeShow, 0},
                      SwitchCase{{"s"}, RunModeShow, 0}, SwitchCase{{"/screen"}, RunModeShow, 0},
                      SwitchCase{{"/x"}, RunModeShow, 0}, SwitchCase{{"x"}, RunModeShow, 0},
                      SwitchCase{{"/c"}, RunModeConfigure, 0}, SwitchCase{{"c"}, RunModeConfigure, 0},
                      SwitchCase{{"-c"}, RunModeConfigure, 0}, SwitchCase{{"/c:4711"}, RunModeConfigure, 0},
                      SwitchCase{{"/p", "4711"}, RunModePreview, 4711},
                      SwitchCase{{"-P", "4711"}, RunModePreview, 4711},
                      SwitchCase{{"/p:4711"}, RunModePreview, 0},
                      SwitchCase{{"/p", "4711", "word"}, RunModePreview, 0},
                      SwitchCase{{"/p"}, RunModePreview, 0}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) {
        // Readable names: the arguments with anything but letters and digits as "_".
        std::string name = "Case" + std::to_string(info.index);
        // GoogleTest needs unique names made of letters, digits and underscores. /c and -c both
        // turn into __c, so the index in front keeps them apart.
        for (const std::string& argument : info.param.Arguments) {
            name += "_";
            for (char c : argument)
                name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(CommandLine, PreviewHandleThatIsNotANumberThrows)
{
    std::uint8_t mode = 0;
    std::int64_t host = 0;
    // The whole text must be decimal digits: a leading blank, a trailing letter and hexadecimal
    // are all refused.
    for (const char* bad : {"abc", "", "12x", "0x10", " 5"}) {
        EXPECT_THROW(parseCommandLine({"/p", bad}, mode, host), std::runtime_error) << bad;
    }
    // The loop above already proves that abc throws, so only the wording is checked here.
    try {
        parseCommandLine({"/p", "abc"}, mode, host);
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
    }
}

TEST(CommandLine, HandleIsWrittenOnlyInPreviewMode)
{
    std::uint8_t mode = 0;
    // The handle starts at 17 and must still be 17 afterwards, so a caller has to set it before
    // the call.
    std::int64_t host = 17;
    parseCommandLine({"/s", "4711"}, mode, host);
    EXPECT_EQ(mode, RunModeShow);
    EXPECT_EQ(host, 17);
}
} // namespace

// The switch counts at whatever place it stands, and its absence is no error. The number must fit
// 32 bits: 4294967295 is accepted and 4294967296 throws.
TEST(CommandLine, WaylandOutputOfASceneProcess)
{
    EXPECT_EQ(waylandOutputArgument({"/s"}), std::nullopt);
    EXPECT_EQ(waylandOutputArgument({}), std::nullopt);
    EXPECT_EQ(waylandOutputArgument({"--wayland-output", "39", "--no-music"}), 39u);
    EXPECT_EQ(waylandOutputArgument({"--no-music", "--wayland-output", "4294967295"}), 4294967295u);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--wayland-output"}, {"--wayland-output", "x"}, {"--wayland-output", "-1"},
             {"--wayland-output", "4294967296"}}) {
        EXPECT_THROW(waylandOutputArgument(bad), std::runtime_error) << bad.size();
    }
}
