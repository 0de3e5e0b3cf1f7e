/*
 * Checks the switches that only print something. findInformationSwitch looks at an argument list
 * and names the switch or None, and writeUsage writes the help text to a stream, here a string
 * that can be searched.
 */
#include "host/information_switches.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace lumbra;

namespace {
TEST(InformationSwitches, OnlyTheFirstArgumentExactlyCounts)
{
    // The match is exact, including case, and only in first place: --version before /s counts,
    // --help after /s does not.
    const std::vector<std::pair<std::vector<std::string>, InformationSwitch>> cases{
        {{}, InformationSwitch::None},
        {{"--help"}, InformationSwitch::Help},
        {{"-h"}, InformationSwitch::Help},
        {{"--version"}, InformationSwitch::Version},
        {{"--version", "/s"}, InformationSwitch::Version},
        // Host switches keep their meaning, "-H" included (any other switch shows).
        {{"-H"}, InformationSwitch::None},
        {{"/h"}, InformationSwitch::None},
        {{"/s", "--help"}, InformationSwitch::None},
        {{"--helpme"}, InformationSwitch::None},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_EQ(findInformationSwitch(arguments), expected) << (arguments.empty() ? "" : arguments[0]);
}

TEST(InformationSwitches, UsageNamesTheSwitchesAndTheFiles)
{
    std::ostringstream out;
    writeUsage(out, "/data/SSConfig.cfg", "/logs/");
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text opens with the version line.
    EXPECT_EQ(text.rfind(versionLine() + "\n", 0), 0u);
    for (const char* part : {"/s ", "/p <window id>", "/c", "--help", "--version",
                             "Settings file:    /data/SSConfig.cfg", "--root", "--window-id <id>",
                             "--delay <usec>", "--fps", "Error logs go to: /logs/", "the newest 50 are kept"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}
} // namespace
