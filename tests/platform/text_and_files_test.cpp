/*
 * Checks the helpers for whole files, little-endian numbers, text encodings, ASCII letter case and
 * paths, mostly with tables of inputs and expected results. The tables lean on the edges: sizes at
 * and just over a limit, reads that run past the end, malformed UTF-8 and folder names that share
 * a prefix. Refusals are expected as values, namely a status, an empty optional or a length of 0.
 * Only the whole-file tests touch the disk, and one of them runs its read as an unprivileged user.
 */
#include "platform/text_and_files.h"

#include "support/test_support.h"
#include "support/unprivileged_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace lumbra;

namespace
{
TEST(WholeFileTest, ReadsWithinTheLimitAndRefusesWhatItCannot)
{
    TempDir dir;
    // The length is given because the text holds a NUL, at which a plain C string would end after
    // two bytes.
    WriteTestFile(dir / "five.bin", std::string("ab\0de", 5));
    WriteTestFile(dir / "empty.bin", "");
    struct Case {
        std::string Path;
        std::uint64_t Limit;
        WholeFileStatus Expected;
        std::string Bytes;
        const char* Why;
    } cases[] = {
        {dir / "five.bin", 6, WholeFileStatus::Read, std::string("ab\0de", 5),
         "under the limit, NUL included"},
        {dir / "five.bin", 5, WholeFileStatus::Read, std::string("ab\0de", 5), "exactly at the limit"},
        {dir / "five.bin", 4, WholeFileStatus::TooLarge, "", "one byte over the limit"},
        {dir / "empty.bin", 0, WholeFileStatus::Read, "", "an empty file"},
        {dir / "missing.bin", kMaxWholeFileSize, WholeFileStatus::NoSize, "", "no such file"},
        {dir.Path(), kMaxWholeFileSize, WholeFileStatus::NoSize, "", "a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        // Old contents show that the buffer is replaced on success and emptied on each refusal,
        // never appended to or left stale.
        std::string bytes = "left over from before";
        EXPECT_EQ(readWholeFile(c.Path, bytes, c.Limit), c.Expected);
        EXPECT_EQ(bytes, c.Bytes);
    }
}

TEST(WholeFileTest, AFileThatCannotBeOpenedIsSaidSo)
{
    TempDir dir;
    WriteTestFile(dir / "locked.bin", "secret");
    ASSERT_TRUE(GiveToUnprivilegedUser(dir.Path()));
    // The mode is taken away only after the folder has been handed over, and the file still has a
    // size that can be asked for, so the expected status is CannotOpen and not NoSize.
    ASSERT_EQ(chmod((dir / "locked.bin").c_str(), 0), 0);
    // Root opens any file, so the read runs as a user who cannot.
    const std::optional<std::string> seen = RunUnprivileged([&] {
        std::string bytes = "left over from before";
        const WholeFileStatus status = readWholeFile(dir / "locked.bin", bytes);
        // The result comes back as one string, so status and bytes are joined by a colon; nothing
        // after the colon means the buffer was emptied.
        return std::to_string(static_cast<int>(status)) + ":" + bytes;
    });
    ASSERT_TRUE(seen.has_value()) << "no unprivileged user to run as";
    EXPECT_EQ(*seen, std::to_string(static_cast<int>(WholeFileStatus::CannotOpen)) + ":");
}

TEST(LittleEndianTest, ReadsOnlyWhatIsThere)
{
    const std::string bytes("\x01\x02\x03\x04\x05", 5);
    // Word and Long are judged separately, because two bytes may be there where four are not. At 1
    // the bytes 02 03 give 0x02 + 0x03 * 256 = 0x0302.
    struct Case {
        std::string_view Bytes;
        std::size_t At;
        std::optional<std::uint16_t> Word;
        std::optional<std::uint32_t> Long;
    } cases[] = {
        {bytes, 0, 0x0201, 0x04030201u},
        {bytes, 1, 0x0302, 0x05040302u},
        {bytes, 2, 0x0403, std::nullopt}, // three bytes left: too few for 32 bits
        {bytes, 4, std::nullopt, std::nullopt},
        {bytes, 5, std::nullopt, std::nullopt},
        {bytes, 99, std::nullopt, std::nullopt}, // far past the end, no wrap-around
        {std::string_view("\xFF\xFE", 2), 0, 0xFEFF, std::nullopt},
        {std::string_view(), 0, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.Bytes.size() << " at " << c.At);
        EXPECT_EQ(readLittleEndian16(c.Bytes, c.At), c.Word);
        EXPECT_EQ(readLittleEndian32(c.Bytes, c.At), c.Long);
    }
}

TEST(LittleEndianTest, WritesLeastSignificantByteFirst)
{
    // The leading byte shows that the functions append, and it puts the numbers at the odd offsets
    // 1 and 3. All the number bytes are 0x80 or more, so sign extension of a char would spoil the
    // values read back.
    std::string out = "x";
    appendLittleEndian16(out, 0xA1B2);
    appendLittleEndian32(out, 0xC1D2E3F4u);
    EXPECT_EQ(out, std::string("x\xB2\xA1\xF4\xE3\xD2\xC1", 7));
    EXPECT_EQ(readLittleEndian16(out, 1), 0xA1B2);
    EXPECT_EQ(readLittleEndian32(out, 3), 0xC1D2E3F4u);
}

TEST(Utf8Test, CharactersAreDecodedOrRefusedOneByOne)
{
    // Length is the number of bytes the character takes, and 0 means refused. For C3 A9 the low
    // five bits of the first byte and the low six of the second give 3 * 64 + 0x29 = 0xE9.
    struct Case {
        std::string Bytes;
        std::size_t At;
        std::size_t Length;
        char32_t Code;
    } cases[] = {
        {"A", 0, 1, U'A'},
        {"x\xC3\xA9", 1, 2, U'\u00E9'},
        {"\xE2\x82\xAC", 0, 3, U'\u20AC'},
        {"\xF0\x9F\x99\x82", 0, 4, U'\U0001F642'},
        {"\xF4\x8F\xBF\xBF", 0, 4, U'\U0010FFFF'},
        {"\xF4\x90\x80\x80", 0, 0, 0}, // past U+10FFFF
        {"\xC1\xBF", 0, 0, 0},         // overlong two-byte form
        {"\xE0\x9F\xBF", 0, 0, 0},     // overlong three-byte form
        {"\xED\xA0\x80", 0, 0, 0},     // a surrogate
        {"\xE2\x82", 0, 0, 0},         // cut short
        {"\xE2\x28\xA1", 0, 0, 0},     // a follow byte missing
        {"\x80", 0, 0, 0},             // a lone follow byte
        {"A", 1, 0, 0},                // past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        char32_t code = 0;
        EXPECT_EQ(utf8CharacterAt(c.Bytes, c.At, code), c.Length);
        // After a refusal only the length counts, so the code is not compared.
        if (c.Length > 0) {
            EXPECT_EQ(code, c.Code);
        }
    }
}

TEST(Utf8Test, TextThatIsNotUtf8IsLatin1InEveryForm)
{
    // The UTF-8 and the UTF-16 readings of the same bytes must agree, or a
    // subtitle would be stored as one text and drawn as another.
    struct Case {
        // Characters beyond U+FFFF become a surrogate pair: U+1F642 less 0x10000 is 0xF642, whose
        // upper part 0x3D gives D83D and whose low ten bits 0x242 give DE42.
        std::string Bytes;
        std::u16string Text;
    } cases[] = {
        {"plain", u"plain"},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"caf\xE9", u"caf\u00E9"},
        {"\xC3\xA9\xE9", u"\u00C3\u00A9\u00E9"}, // one bad byte makes it all Latin-1
        {"\xF0\x9F\x99\x82", u"\xD83D\xDE42"},
        {"\xFF\xFE", u"\u00FF\u00FE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Bytes));
        EXPECT_EQ(utf16FromBytes(c.Bytes), c.Text);
        const std::string utf8 = textFromBytes(c.Bytes);
        EXPECT_TRUE(isValidUtf8(utf8));
        // Converting once more must change nothing: the lone byte E9 is stored as C3 A9, which
        // reads back as the same single character.
        EXPECT_EQ(utf16FromBytes(utf8), c.Text);
    }
}

TEST(AsciiCaseTest, OnlyAsciiLettersChange)
{
    // The signs @ and [ sit just before A and just after Z, so a range that is one too wide would
    // change them.
    EXPECT_EQ(lowerCaseAscii("Terrain.PNG @[Z]"), "terrain.png @[z]");
    // These are the UTF-8 forms of a capital and a small accented e, which differ in one byte;
    // neither may be folded into the other.
    EXPECT_EQ(lowerCaseAscii("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    EXPECT_TRUE(sameTextAscii("Creeper", "cREEPER"));
    EXPECT_FALSE(sameTextAscii("\xC3\x89", "\xC3\xA9"));
    EXPECT_FALSE(sameTextAscii("abc", "abcd"));
}

TEST(PathTest, RelativePathNeedsTheWholeBaseFolder)
{
    // Rest is empty text for the base folder written with a trailing slash, but no value at all
    // for a path that is not inside it. An empty base contains nothing, not even a relative path.
    struct Case {
        std::string Path;
        std::string Base;
        std::optional<std::string> Rest;
    } cases[] = {
        {"/opt/Lumbra/Lumbra_Data/a.png", "/opt/Lumbra", "Lumbra_Data/a.png"},
        {"/opt/Lumbra/Lumbra_Data/a.png", "/opt/Lumbra/", "Lumbra_Data/a.png"},
        {"/OPT/lumbra/a.png", "/opt/Lumbra", "a.png"},           // letter case ignored
        {"C:\\Games\\music\\a.ogg", "c:/games", "music\\a.ogg"}, // "\" as "/", the rest as written
        {"/opt/Lumbra", "/opt/Lumbra", std::nullopt},            // the folder itself is not inside it
        {"/opt/Lumbra/", "/opt/Lumbra", ""},
        {"/opt/LumbraOld/a.png", "/opt/Lumbra", std::nullopt}, // a common prefix is not a folder
        {"/srv/a.png", "/opt/Lumbra", std::nullopt},
        {"relative/a.png", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path + " from " + c.Base);
        EXPECT_EQ(relativePath(c.Path, c.Base), c.Rest);
    }
}
} // namespace
