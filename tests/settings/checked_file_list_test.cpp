/*
 * Tests CheckedList, both its slots in memory and its binary file form, by comparing saved files
 * with exact bytes and loading hand-made ones. A file is a 16-bit little-endian item count, then
 * for each item a flag byte, a 16-bit little-endian text length and the bytes of the text. ListOf
 * builds the starting lists and Names turns a list back into plain text for comparison. Tests that
 * check reports create CapturedReports before the call that may report.
 */
#include "settings/checked_file_list.h"

#include "settings_test_support.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace
{
CheckedList ListOf(const std::vector<std::pair<std::string, bool>>& items)
{
    CheckedList list;
    for (const auto& [name, checked] : items)
        list.add(name, checked);
    return list;
}

// Runs up to count(), so free slots show up as empty names.
std::vector<std::string> Names(const CheckedList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(list.item(i).fileName);
    return names;
}
} // namespace

TEST(CheckedFileList, SavesTheDocumentedBytesAndLoadsThemBack)
{
    TempDir dir;
    const std::string path = dir / "backgroundlist.dat";
    ASSERT_TRUE(ListOf({{"a.png", true}, {"b", false}}).saveToFile(path));
    // Count 2; then flag 01, length 5 and the text a.png; then flag 00, length 1 and the text b.
    EXPECT_EQ(ReadTestFile(path), HexBytes("02 00 01 05 00 61 2E 70 6E 67 00 01 00 62"));

    CheckedList loaded;
    EXPECT_TRUE(loaded.loadFromFile(path));
    ASSERT_EQ(loaded.count(), 2);
    EXPECT_EQ(loaded.item(0), (CheckedListItem{"a.png", true}));
    EXPECT_EQ(loaded.item(1), (CheckedListItem{"b", false}));
}

TEST(CheckedFileList, AnyNonZeroFlagByteIsCheckedAndSavesAsOne)
{
    TempDir dir;
    const std::string path = dir / "musiclist.dat";
    // Flags 02 and FF, as another writer may leave them, then 00.
    WriteTestFile(path, HexBytes("03 00 02 01 00 61 FF 01 00 62 00 01 00 63"));
    CheckedList loaded;
    ASSERT_TRUE(loaded.loadFromFile(path));
    ASSERT_EQ(loaded.count(), 3);
    EXPECT_TRUE(loaded.isChecked(0));
    EXPECT_TRUE(loaded.isChecked(1));
    EXPECT_FALSE(loaded.isChecked(2));
    ASSERT_TRUE(loaded.saveToFile(path));
    // Differs from the input in the first two flags alone: 02 and FF come back as 01.
    EXPECT_EQ(ReadTestFile(path), HexBytes("03 00 01 01 00 61 01 01 00 62 00 01 00 63"));
}

TEST(CheckedFileList, EmptyListsAndFreeSlotsSaveAsCountZero)
{
    TempDir dir;
    CheckedList empty;
    ASSERT_TRUE(empty.saveToFile(dir / "empty.dat"));
    EXPECT_EQ(ReadTestFile(dir / "empty.dat"), HexBytes("00 00"));

    CheckedList loaded = ListOf({{"stale", true}});
    // A load replaces what the list held, so the stale item goes although the file has no items.
    EXPECT_TRUE(loaded.loadFromFile(dir / "empty.dat"));
    EXPECT_EQ(loaded.count(), 0);

    CheckedList freed = ListOf({{"x", true}, {"y", false}});
    freed.remove(0);
    // Index 0 again, because y moved up when x went. Both slots are now free: count() still
    // includes them, the saved count does not.
    freed.remove(0);
    EXPECT_EQ(freed.count(), 2);
    ASSERT_TRUE(freed.saveToFile(dir / "freed.dat"));
    EXPECT_EQ(ReadTestFile(dir / "freed.dat"), HexBytes("00 00"));
}

TEST(CheckedFileList, DeleteLeavesAFreeSlotThatSavingSkips)
{
    TempDir dir;
    CheckedList list = ListOf({{"one", true}, {"two", false}, {"three", true}});
    list.remove(0);
    EXPECT_EQ(list.count(), 3);
    // Later items move up and the free slot ends up last, unchecked.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"two", "three", ""}));
    EXPECT_FALSE(list.isChecked(2));
    ASSERT_TRUE(list.saveToFile(dir / "l.dat"));
    EXPECT_EQ(ReadTestFile(dir / "l.dat"), HexBytes("02 00 00 03 00 74 77 6F 01 05 00 74 68 72 65 65"));
}

TEST(CheckedFileList, AddFillsFreeSlotsFromTheLastBackwards)
{
    CheckedList list = ListOf({{"a", false}, {"b", false}, {"c", false}, {"d", false}, {"e", false}});
    list.remove(1);
    // Hits c, which moved to index 1 when b went. That leaves a, d, e and free slots at 3 and 4.
    list.remove(1);
    EXPECT_EQ(list.add("new1", true), 4);
    EXPECT_EQ(list.add("new2", false), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "d", "e", "new2", "new1"}));
    EXPECT_TRUE(list.isChecked(4));
    // Slots 4 and 3 are taken again by now, so this item is appended and the list grows.
    EXPECT_EQ(list.add("new3", false), 5);
}

TEST(CheckedFileList, IndexesOutsideTheListAreIgnored)
{
    CheckedList list = ListOf({{"a", true}});
    // Below the range, one past the end of the single item, and far past it. Reads give a default
    // item, writes change nothing.
    for (int index : {-1, 1, 100}) {
        EXPECT_EQ(list.item(index), CheckedListItem{}) << index;
        EXPECT_FALSE(list.isChecked(index)) << index;
        list.setItem(index, {"x", true});
        list.setChecked(index, true);
        list.remove(index);
    }
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0), (CheckedListItem{"a", true}));

    list.setItem(0, {"b", false});
    EXPECT_EQ(list.item(0), (CheckedListItem{"b", false}));
    list.setChecked(0, true);
    EXPECT_TRUE(list.isChecked(0));
    list.clear();
    EXPECT_EQ(list.count(), 0);
}

TEST(CheckedFileList, IndexOfIgnoresLetterCase)
{
    CheckedList list =
        ListOf({{"C:\\Pics\\B.PNG", true}, {"C:\\Pics\\A.PNG", true}, {"c:\\pics\\a.png", false}});
    // Items 1 and 2 both match once case is ignored; the lower index is returned.
    EXPECT_EQ(list.indexOf("c:\\pics\\a.png"), 1);
    EXPECT_EQ(list.indexOf("C:\\PICS\\B.png"), 0);
    EXPECT_EQ(list.indexOf("c:\\pics\\c.png"), -1);
    EXPECT_EQ(list.indexOf(""), -1);
}

TEST(CheckedFileList, AnyNonZeroFlagByteLoadsAsChecked)
{
    TempDir dir;
    WriteTestFile(dir / "l.dat", HexBytes("02 00 02 01 00 61 FF 01 00 62"));
    CheckedList list;
    EXPECT_TRUE(list.loadFromFile(dir / "l.dat"));
    EXPECT_TRUE(list.isChecked(0));
    EXPECT_TRUE(list.isChecked(1));
}

TEST(CheckedFileList, TextThatIsNotUtf8KeepsItsBytesThroughLoadAndSave)
{
    // A Linux file name is bytes: "K\xE4se!" names another file than "K\xC3\xA4se!".
    TempDir dir;
    // One checked item of 5 bytes. E4 would open a three-byte UTF-8 character, but 73 cannot
    // continue it, so a conversion to UTF-8 would change the bytes.
    const std::string bytes = HexBytes("01 00 01 05 00 4B E4 73 65 21");
    WriteTestFile(dir / "l.dat", bytes);
    CheckedList list;
    EXPECT_TRUE(list.loadFromFile(dir / "l.dat"));
    EXPECT_EQ(list.item(0).fileName, "K\xE4se!");
    ASSERT_TRUE(list.saveToFile(dir / "again.dat"));
    EXPECT_EQ(ReadTestFile(dir / "again.dat"), bytes);
}

TEST(CheckedFileList, AMissingFileGivesAnEmptyListAndFalse)
{
    TempDir dir;
    CapturedReports reports;
    CheckedList list = ListOf({{"old", true}});
    EXPECT_FALSE(list.loadFromFile(dir / "missing.dat"));
    EXPECT_EQ(list.count(), 0);
    // A missing file empties the list and returns false, but is no reason for a message.
    EXPECT_TRUE(reports.Messages().empty());
}

TEST(CheckedFileList, ACutShortFileKeepsTheWholeItemsAndIsReported)
{
    struct Case {
        const char* what;
        std::string hex;
        std::vector<std::string> names;
    };
    // Where the count is whole it promises 3 items. In the fourth case the second item claims 4
    // bytes and has 2, so it is dropped and only a stays.
    const Case cases[] = {
        {"empty file", "", {}},
        {"half a count", "03", {}},
        {"count only", "03 00", {}},
        {"inside the second text", "03 00 01 01 00 61 00 04 00 62 63", {"a"}},
        {"before the third flag", "03 00 01 01 00 61 00 01 00 62", {"a", "b"}},
        {"inside a length", "03 00 01 01 00 61 01 05", {"a"}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        WriteTestFile(dir / "l.dat", HexBytes(c.hex));
        CapturedReports reports;
        CheckedList list;
        // A cut file still counts as loaded; the single report naming its path is what tells it
        // from a whole one.
        EXPECT_TRUE(list.loadFromFile(dir / "l.dat")) << c.what;
        EXPECT_EQ(Names(list), c.names) << c.what;
        ASSERT_EQ(reports.Messages().size(), 1u) << c.what;
        EXPECT_NE(reports.Messages()[0].find(dir / "l.dat"), std::string::npos) << c.what;
    }
}

TEST(CheckedFileList, AFileThatCannotBeReadIsReportedNotThrown)
{
    TempDir dir;
    // A folder where the file should be cannot be read as one.
    WriteTestFile(dir / "l.dat/inside", "x");
    CapturedReports reports;
    CheckedList list;
    EXPECT_FALSE(list.loadFromFile(dir / "l.dat"));
    EXPECT_EQ(list.count(), 0);

    EXPECT_FALSE(ListOf({{"a", true}}).saveToFile(dir / "l.dat"));
    // One message in all, and it is the save's: the failed load above added none.
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "Unable to save: <" + (dir / "l.dat") + ">");
    EXPECT_EQ(ReadTestFile(dir / "l.dat/inside"), "x");
    // A caller that tells the user itself learns which file and why instead.
    std::vector<FileWriteFailure> failures;
    EXPECT_FALSE(ListOf({{"a", true}}).saveToFile(dir / "l.dat", &failures));
    // Still the one message from before, since the failures list took the place of a report.
    EXPECT_EQ(reports.Messages().size(), 1u);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, dir / "l.dat");
    EXPECT_EQ(failures[0].reason, "Is a directory");
}

TEST(CheckedFileList, AFailedSaveLeavesTheOldFileWhole)
{
    TempDir dir;
    const std::string path = dir / "musiclist.dat";
    ASSERT_TRUE(ListOf({{"old.ogg", true}}).saveToFile(path));
    // The save below runs in the death test's child process, so the size limit does not reach this
    // process, while the file on disk is shared. The new list needs 2 + 1 + 2 + 32 = 37 bytes
    // against a limit of 8. Exit code 3 means saveToFile returned false.
    const std::string old = ReadTestFile(path);

    // The disk fills up half way through the new file.
    EXPECT_EXIT(
        {
            LimitFileSize(8);
            CheckedList list = ListOf({{"a much longer name than fits.ogg", true}});
            std::exit(list.saveToFile(path) ? 0 : 3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(ReadTestFile(path), old);
}
