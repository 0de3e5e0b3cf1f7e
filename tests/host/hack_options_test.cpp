/*
 * Checks the options the saver takes when XScreenSaver starts it. isHackCommandLine decides
 * whether an argument list is of this kind at all, parseHackOptions turns the list and the
 * XSCREENSAVER_WINDOW text into a HackOptions, and applyHackOptions lays those over the settings.
 * Input that cannot be used must throw std::runtime_error. One test reads the packaged XML
 * description, so that file and the parser have to change together.
 */
#include "host/hack_options.h"

#include "host/run_modes.h"
#include "settings/settings.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lumbra;

namespace {
struct WindowCase {
    std::vector<std::string> Arguments;
    // Null stands for an unset variable.
    const char* Environment;
    std::uint64_t Window;
};

// A null Environment must be replaced before printing, since streaming a null character pointer is
// undefined.
void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << "arguments {";
    for (const std::string& argument : c.Arguments)
        *out << " \"" << argument << "\"";
    *out << " }, XSCREENSAVER_WINDOW " << (c.Environment ? c.Environment : "(unset)") << " -> " << c.Window;
}

class HackWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(HackWindowTest, ChoosesTheWindowToDrawIn)
{
    const WindowCase& c = GetParam();
    EXPECT_TRUE(isHackCommandLine(c.Arguments));
    EXPECT_EQ(parseHackOptions(c.Arguments, c.Environment).window, c.Window);
}

// Window 0 is the result when no window was named, and an empty variable counts as unset. Ids may
// be decimal or hexadecimal: 0x2a00007 and 44040199 are the same number, as are 0x400001 and
// 4194305.
INSTANTIATE_TEST_SUITE_P(
    Windows, HackWindowTest,
    ::testing::Values(WindowCase{{"--root"}, nullptr, 0}, WindowCase{{"-root"}, "", 0},
                      WindowCase{{"--window-id", "0x2a00007"}, nullptr, 0x2a00007},
                      WindowCase{{"-window-id", "44040199"}, nullptr, 44040199},
                      WindowCase{{"--window-id", "0X1F"}, nullptr, 0x1f},
                      // The host's window wins over the root window, in either notation.
                      WindowCase{{"--root"}, "0x400001", 0x400001}, WindowCase{{"-root"}, "4194305", 4194305},
                      // A window named on the command line wins over the environment.
                      WindowCase{{"--root", "--window-id", "77"}, "0x400001", 77}));

TEST(HackOptionsTest, ReadsPacingOverlayAndSettingsForThisRun)
{
    // Options work with one dash or two. The -1 after --samples must be read as its value,
    // although it starts with a dash.
    const HackOptions options =
        parseHackOptions({"-root", "-delay", "20000", "--fps", "--mode", "6", "--no-music", "--game-folder",
                          "/games/block", "--samples", "-1"},
                         nullptr);
    EXPECT_EQ(options.delayMicroseconds, 20000);
    EXPECT_TRUE(options.showFrameRate);
    EXPECT_EQ(options.mode, std::optional<std::uint8_t>(6));
    EXPECT_EQ(options.music, std::optional<bool>(false));
    EXPECT_EQ(options.gameFolder, std::optional<std::string>("/games/block"));
    EXPECT_EQ(options.samples, std::optional<std::int32_t>(-1));
    EXPECT_EQ(parseHackOptions({"--root", "-samples", "8"}, nullptr).samples, std::optional<std::int32_t>(8));

    const HackOptions plain = parseHackOptions({"--root"}, nullptr);
    EXPECT_FALSE(plain.delayMicroseconds);
    EXPECT_FALSE(plain.showFrameRate);
    EXPECT_FALSE(plain.mode || plain.music || plain.gameFolder || plain.samples)
        << "nothing overrides the settings unasked";
    // When both are given, the later one wins.
    EXPECT_EQ(parseHackOptions({"--root", "--no-music", "--music"}, nullptr).music, std::optional<bool>(true));
}

TEST(HackOptionsTest, RefusesWhatItCannotUse)
{
    // These sit close to what is accepted: mode 6 is fine but 7 is not, and samples may be 8 or -1
    // but not 3 or 16. Window 0 is refused as an explicit id. An option without its value, a
    // number with letters behind it, and a host switch such as /s after --root are refused too.
    const std::vector<std::vector<std::string>> bad = {
        {"--root", "--bogus"},        {"--window-id"},
        {"--window-id", "0"},         {"--window-id", "0xZZ"},
        {"--window-id", "12ab"},      {"--root", "--delay", "-5"},
        {"--root", "--delay", "1.5"}, {"--root", "--mode", "7"},
        {"--root", "--game-folder"},  {"--root", "/s"},
        {"--root", "--samples", "3"}, {"--root", "--samples", "16"},
        {"--root", "--samples"},
    };
    for (const auto& arguments : bad)
        EXPECT_THROW(parseHackOptions(arguments, nullptr), std::runtime_error) << arguments.back();
    // A variable that holds no number is an error even though --root alone would be enough.
    EXPECT_THROW(parseHackOptions({"--root"}, "window"), std::runtime_error);
}

TEST(HackOptionsTest, TheHostSwitchesAloneAreNotHackMode)
{
    // Only a root or window id option marks this mode, so --fps alone does not, and --rooted shows
    // that the whole word must match.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"/s"}, {"-s"}, {"/p", "123"}, {"/c"}, {"--rooted"}, {"--fps"}})
        EXPECT_FALSE(isHackCommandLine(arguments)) << (arguments.empty() ? "" : arguments[0]);
}

// Every argument the XScreenSaver description can pass is one the saver accepts.
TEST(HackOptionsTest, AcceptsEveryArgumentOfTheHostDescription)
{
    const std::string xml = ReadTestFile(std::string(LUMBRA_SOURCE_DIR) + "/packaging/lumbra.xml");
    ASSERT_FALSE(xml.empty());
    // The second group holds the attribute's value. The raw string needs its own delimiter because
    // the pattern contains a closing bracket followed by a quote, which would end a plain one.
    const std::regex attribute(R"re((arg|arg-set|arg-unset)="([^"]*)")re");
    int count = 0;
    // The iterator refers to both xml and attribute, so these must be named variables that outlive
    // the loop.
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), attribute); it != std::sregex_iterator(); ++it) {
        std::string text = (*it)[2];
        // A percent sign marks where the host puts a value, so a number takes its place: "--delay
        // %" would become "--delay 12345".
        std::size_t percent = text.find('%');
        if (percent != std::string::npos)
            text.replace(percent, 1, "12345");
        std::vector<std::string> arguments = {"--root"};
        std::size_t at = 0;
        // Splits at single spaces. For "--delay 12345" the first end is 7, the next word starts at
        // 8 and ends at 13, and at becomes 14, which ends the loop. Two spaces in a row would give
        // an empty argument.
        while (at < text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string::npos)
                end = text.size();
            arguments.push_back(text.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_NO_THROW(parseHackOptions(arguments, nullptr)) << text;
        ++count;
    }
    // Without this the test would pass without checking anything if the pattern stopped matching.
    EXPECT_GT(count, 0) << "no arguments found in the description";
}
} // namespace

namespace
{
// What the host's options change is this run's settings only, and only what they name.
TEST(HackOptionsTest, TheOptionsGoIntoThisRunsSettings)
{
    // Each start value differs from the option given, so every change is visible.
    Settings settings;
    settings.mode = 1;
    settings.music = false;
    settings.samples = 0;
    applyHackOptions(settings,
                     parseHackOptions({"--root", "--mode", "5", "--samples", "8", "--music"}, nullptr));
    EXPECT_EQ(settings.mode, 5);
    EXPECT_EQ(settings.samples, 8);
    EXPECT_TRUE(settings.music);
    settings.samples = 2;
    applyHackOptions(settings, parseHackOptions({"--root"}, nullptr));
    EXPECT_EQ(settings.samples, 2) << "no --samples leaves the setting";
}
} // namespace
