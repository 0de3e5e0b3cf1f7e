/*
 * Checks the helpers that validate, convert, cut, split and compare text held as UTF-8 bytes in
 * std::string. Non-ASCII input is spelled as hex escapes, so the expected bytes do not depend on
 * how the source is encoded.
 */
#include "settings/text_encoding.h"

#include <gtest/gtest.h>

using namespace lumbra;

TEST(TextEncoding, RecognisesWellFormedUtf8Only)
{
    struct Case {
        std::string bytes;
        bool valid;
    };
    // A hex escape swallows every hex digit after it, so the text that follows one must not start
    // with 0-9 or a-f.
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"K\xC3\xA4se", true},       // two-byte character
        {"\xE2\x82\xAC", true},      // three-byte character
        {"\xF0\x9F\x98\x80", true},  // four-byte character
        {"K\xE4se", false},          // a Latin-1 byte
        {"\xC3", false},             // cut short at the end
        {"\xC0\xAF", false},         // overlong form of "/"
        {"\xE0\x80\xAF", false},     // overlong three-byte form
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\x80", false},             // a lone continuation byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(TextEncoding, ReadsNonUtf8AsLatin1)
{
    EXPECT_EQ(textFromBytes("K\xC3\xA4se"), "K\xC3\xA4se");
    // The lone E4 makes the whole input invalid UTF-8, so each high byte becomes two: E4 gives C3
    // A4 and FF gives C3 BF.
    EXPECT_EQ(textFromBytes("K\xE4se \xFF"), "K\xC3\xA4se \xC3\xBF");
    EXPECT_EQ(textFromBytes(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(TextEncoding, TruncatesBetweenCharacters)
{
    EXPECT_EQ(truncateUtf8("abcdef", 4), "abcd");
    // The limit counts bytes: the last character fills bytes 3 and 4, so a limit of 3 drops it
    // whole.
    EXPECT_EQ(truncateUtf8("ab\xC3\xA4", 3), "ab");
    EXPECT_EQ(truncateUtf8("ab\xC3\xA4", 4), "ab\xC3\xA4");
    EXPECT_EQ(truncateUtf8("\xE2\x82\xAC\xE2\x82\xAC", 5), "\xE2\x82\xAC");
}

TEST(TextEncoding, SplitsLinesAtEveryKindOfBreak)
{
    using Lines = std::vector<std::string>;
    struct Case {
        std::string text;
        Lines lines;
    };
    // A break ends a line rather than separating two, so a final break adds no empty line, yet
    // "\n" alone gives one.
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF then CR is two breaks
        {"mixed\r\nends\nhere\r", {"mixed", "ends", "here"}},
        {"\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextEncoding, ComparesIgnoringCaseBeyondAscii)
{
    EXPECT_TRUE(sameTextIgnoringCase("C:\\Pics\\A.PNG", "c:\\pics\\a.png"));
    // The capital and small letters differ in their second byte, 84 against A4, so folding only
    // ASCII would fail here.
    EXPECT_TRUE(sameTextIgnoringCase("\xC3\x84pfel", "\xC3\xA4PFEL")); // Äpfel / äPFEL
    EXPECT_FALSE(sameTextIgnoringCase("a.png", "a.pn"));
    EXPECT_FALSE(sameTextIgnoringCase("a.png", "b.png"));
    EXPECT_TRUE(sameTextIgnoringCase("", ""));
}
