/*
 * Pins the byte layout of the stream writers against hand-written hex, then checks that the
 * readers undo it and what they return when input runs out. Numbers go low byte first, and a
 * string is a two-byte length followed by its bytes. Each test builds its own in-memory streams,
 * so no state passes between tests.
 */
#include "settings/stream_primitives.h"

#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace lumbra;

TEST(StreamPrimitives, WritesTheDocumentedBytes)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*write)(std::ostream&);
        std::string hex;
    };
    const Case cases[] = {
        {"string abc", [](std::ostream& s) { streamWriteString(s, "abc"); }, "03 00 61 62 63"},
        {"empty string", [](std::ostream& s) { streamWriteString(s, ""); }, "00 00"},
        {"integer -2", [](std::ostream& s) { streamWriteInteger(s, -2); }, "FE FF FF FF"},
        {"integer 0x12345678", [](std::ostream& s) { streamWriteInteger(s, 0x12345678); }, "78 56 34 12"},
        {"word 65535", [](std::ostream& s) { streamWriteWord(s, 65535); }, "FF FF"},
        {"word 0x0102", [](std::ostream& s) { streamWriteWord(s, 0x0102); }, "02 01"},
        {"byte 1", [](std::ostream& s) { streamWriteByte(s, 1); }, "01"},
        {"char a", [](std::ostream& s) { streamWriteChar(s, 'a'); }, "61"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        c.write(out);
        EXPECT_EQ(out.str(), HexBytes(c.hex)) << c.what;
    }
}

TEST(StreamPrimitives, LongStringsCarryTheirLengthLowByteFirst)
{
    std::ostringstream out;
    streamWriteString(out, std::string(300, 'x'));
    // Two length bytes plus 300 characters.
    ASSERT_EQ(out.str().size(), 302u);
    // 300 is 0x012C, so both length bytes are nonzero; a reader that dropped the high byte would
    // take only 44 characters.
    EXPECT_EQ(out.str().substr(0, 2), HexBytes("2C 01"));

    std::istringstream in(out.str());
    EXPECT_EQ(streamReadString(in), std::string(300, 'x'));
    EXPECT_TRUE(in.good());
}

TEST(StreamPrimitives, ValuesReadBackAsWritten)
{
    std::ostringstream out;
    streamWriteWord(out, 65535);
    streamWriteInteger(out, -1);
    // The lowest 32-bit value is built by subtraction because 2147483648 itself does not fit in a
    // 32-bit int.
    streamWriteInteger(out, -2147483647 - 1);
    streamWriteString(out, "");
    // The explicit length 3 keeps the embedded zero, where a plain literal would end after "a".
    streamWriteString(out, std::string("a\0\xFF", 3));
    streamWriteByte(out, 200);
    streamWriteChar(out, '\xE9');

    // The bytes carry no type marks, so the reads must follow the order of the writes.
    std::istringstream in(out.str());
    EXPECT_EQ(streamReadWord(in), 65535);
    EXPECT_EQ(streamReadInteger(in), -1);
    EXPECT_EQ(streamReadInteger(in), -2147483647 - 1);
    EXPECT_EQ(streamReadString(in), "");
    EXPECT_EQ(streamReadString(in), std::string("a\0\xFF", 3));
    EXPECT_EQ(streamReadByte(in), 200);
    EXPECT_EQ(streamReadChar(in), '\xE9');
    EXPECT_TRUE(in.good());
    // Comes after the good() check because peeking at the end sets eofbit.
    EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

TEST(StreamPrimitives, ReadingPastTheEndGivesZeroForMissingBytesAndFailsTheStream)
{
    {
        std::istringstream in(HexBytes("34 12 AB"));
        // The three bytes fill the low end and the missing top byte counts as zero.
        EXPECT_EQ(streamReadInteger(in), 0x00AB1234);
        EXPECT_TRUE(in.fail());
    }
    {
        std::istringstream in(HexBytes("7F"));
        EXPECT_EQ(streamReadWord(in), 0x007F);
        EXPECT_TRUE(in.fail());
    }
    {
        std::istringstream in("");
        EXPECT_EQ(streamReadByte(in), 0);
        EXPECT_TRUE(in.fail());
    }
    {
        // A string whose length says more than the stream holds keeps what is there.
        std::istringstream in(HexBytes("05 00 61 62"));
        EXPECT_EQ(streamReadString(in), "ab");
        EXPECT_TRUE(in.fail());
    }
    {
        std::istringstream in(HexBytes("05"));
        // Half a length still reads as 5, but no characters follow.
        EXPECT_EQ(streamReadString(in), "");
        EXPECT_TRUE(in.fail());
    }
}
