/*
 * Checks the text form of numbers in settings with tables of inputs and results. Integers are
 * signed 32-bit, in decimal or 0x hex; floats are written and read with the separator passed in.
 * Text that is not wholly a number in range gives the caller's fallback.
 */
#include "settings/setting_values.h"

#include <gtest/gtest.h>

using namespace lumbra;

TEST(SettingValues, ReadsDecimalAndHexIntegers)
{
    struct Case {
        std::string text;
        std::int32_t expected;
    };
    // Equal to none of the valid results below, so a fallback cannot pass for a parsed number.
    const std::int32_t fallback = 77;
    // Hex is taken as a 32-bit pattern, so 0xFFFFFFFF is -1, while decimal must fit the signed
    // range: 2147483648 is refused.
    const Case cases[] = {
        {"0", 0},
        {"260", 260},
        {"-2", -2},
        {"+5", 5},
        {" 12 ", 12},
        {"0x3", 3},
        {"0X1f", 31},
        {"0xFFFFFFFF", -1},
        {"0x7FFFFFFF", 2147483647},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        // Not numbers: the default.
        {"", fallback},
        {"0x", fallback},
        {"0x100000000", fallback},
        {"0xG", fallback},
        {"2147483648", fallback},
        {"-2147483649", fallback},
        {"12abc", fallback},
        {"abc", fallback},
        {"1.5", fallback},
        {"-", fallback},
        {"1 2", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSettingInteger(c.text, fallback), c.expected) << '"' << c.text << '"';
}

TEST(SettingValues, WritesFloatsInShortestFormWithTheGivenSeparator)
{
    struct Case {
        double value;
        std::string dot, comma;
    };
    // The long values are cut to 15 significant digits: 123456789012345678 becomes
    // 1.23456789012346E17. Among the small ones 0.0001 is still written plainly, while 0.00001
    // takes an exponent.
    const Case cases[] = {
        {1.0, "1", "1"},
        {1.5, "1.5", "1,5"},
        {-0.25, "-0.25", "-0,25"},
        {0.1, "0.1", "0,1"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {123456789012345678.0, "1.23456789012346E17", "1,23456789012346E17"},
        {0.00001, "1E-5", "1E-5"},
        {0.0001, "0.0001", "0,0001"},
        {0.0, "0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatSettingFloat(c.value, "."), c.dot);
        EXPECT_EQ(formatSettingFloat(c.value, ","), c.comma);
    }
}

TEST(SettingValues, ReadsFloatsOnlyInTheUserNotation)
{
    struct Case {
        std::string text, separator;
        double expected;
    };
    const double fallback = 9.0;
    const Case cases[] = {
        {"1.5", ".", 1.5},      {"1,5", ",", 1.5},        {" -0.25 ", ".", -0.25},
        {"+2", ".", 2.0},       {"1E-5", ".", 0.00001},   {"1,23456789012346E17", ",", 1.23456789012346E17},
        {".5", ".", 0.5},       {"1.5", ",", fallback}, // a point where the user writes a comma
        {"1,5", ".", fallback}, {"1,5,5", ",", fallback}, {"", ".", fallback},
        {"abc", ".", fallback}, {"1.5x", ".", fallback},  {"inf", ".", fallback},
        {"nan", ".", fallback}, {"1e999", ".", fallback}, {"--1", ".", fallback},
        {"+-1", ".", fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseSettingFloat(c.text, c.separator, fallback), c.expected)
            << '"' << c.text << "\" with \"" << c.separator << '"';
}

TEST(SettingValues, FloatsSurviveAWriteAndRead)
{
    // These values have far fewer than 15 significant digits, so the text loses nothing and exact
    // comparison holds.
    for (double value : {1.0, 1.5, 0.75, -3.125, 2.5e-7, 12345.678})
        for (const char* separator : {".", ","})
            EXPECT_EQ(parseSettingFloat(formatSettingFloat(value, separator), separator, 0.0), value);
}
