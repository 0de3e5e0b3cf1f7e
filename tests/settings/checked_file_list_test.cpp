#include "settings/checked_file_list.h"

#include "settings_test_support.h"

#include <gtest/gtest.h>

namespace
{
TCheckedFileList ListOf(const std::vector<std::pair<std::string, bool>>& items)
{
    TCheckedFileList list;
    for (const auto& [name, checked] : items)
        list.Add(name, checked);
    return list;
}

std::vector<std::string> Names(const TCheckedFileList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.GetItem(i).FileName);
    return names;
}
} // namespace

TEST(CheckedFileList, SavesTheDocumentedBytesAndLoadsThemBack)
{
    TempDir dir;
    const std::string path = dir / "backgroundlist.dat";
    ASSERT_TRUE(ListOf({{"a.png", true}, {"b", false}}).SaveToFile(path));
    EXPECT_EQ(ReadTestFile(path), HexBytes("02 00 01 05 00 61 2E 70 6E 67 00 01 00 62"));

    TCheckedFileList loaded;
    EXPECT_TRUE(loaded.LoadFromFile(path));
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.GetItem(0), (TCheckedFileListItem{"a.png", true}));
    EXPECT_EQ(loaded.GetItem(1), (TCheckedFileListItem{"b", false}));
}

TEST(CheckedFileList, AnyNonZeroFlagByteIsCheckedAndSavesAsOne)
{
    TempDir dir;
    const std::string path = dir / "musiclist.dat";
    // Flags 02 and FF, as another writer may leave them, then 00.
    WriteTestFile(path, HexBytes("03 00 02 01 00 61 FF 01 00 62 00 01 00 63"));
    TCheckedFileList loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_TRUE(loaded.GetChecked(0));
    EXPECT_TRUE(loaded.GetChecked(1));
    EXPECT_FALSE(loaded.GetChecked(2));
    ASSERT_TRUE(loaded.SaveToFile(path));
    EXPECT_EQ(ReadTestFile(path), HexBytes("03 00 01 01 00 61 01 01 00 62 00 01 00 63"));
}

TEST(CheckedFileList, EmptyListsAndFreeSlotsSaveAsCountZero)
{
    TempDir dir;
    TCheckedFileList empty;
    ASSERT_TRUE(empty.SaveToFile(dir / "empty.dat"));
    EXPECT_EQ(ReadTestFile(dir / "empty.dat"), HexBytes("00 00"));

    TCheckedFileList loaded = ListOf({{"stale", true}});
    EXPECT_TRUE(loaded.LoadFromFile(dir / "empty.dat"));
    EXPECT_EQ(loaded.Count(), 0);

    TCheckedFileList freed = ListOf({{"x", true}, {"y", false}});
    freed.Delete(0);
    freed.Delete(0);
    EXPECT_EQ(freed.Count(), 2);
    ASSERT_TRUE(freed.SaveToFile(dir / "freed.dat"));
    EXPECT_EQ(ReadTestFile(dir / "freed.dat"), HexBytes("00 00"));
}

TEST(CheckedFileList, DeleteLeavesAFreeSlotThatSavingSkips)
{
    TempDir dir;
    TCheckedFileList list = ListOf({{"one", true}, {"two", false}, {"three", true}});
    list.Delete(0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"two", "three", ""}));
    EXPECT_FALSE(list.GetChecked(2));
    ASSERT_TRUE(list.SaveToFile(dir / "l.dat"));
    EXPECT_EQ(ReadTestFile(dir / "l.dat"), HexBytes("02 00 00 03 00 74 77 6F 01 05 00 74 68 72 65 65"));
}

TEST(CheckedFileList, AddFillsFreeSlotsFromTheLastBackwards)
{
    TCheckedFileList list = ListOf({{"a", false}, {"b", false}, {"c", false}, {"d", false}, {"e", false}});
    list.Delete(1);
    list.Delete(1);
    EXPECT_EQ(list.Add("new1", true), 4);
    EXPECT_EQ(list.Add("new2", false), 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "d", "e", "new2", "new1"}));
    EXPECT_TRUE(list.GetChecked(4));
    EXPECT_EQ(list.Add("new3", false), 5);
}

TEST(CheckedFileList, IndexesOutsideTheListAreIgnored)
{
    TCheckedFileList list = ListOf({{"a", true}});
    for (int index : {-1, 1, 100}) {
        EXPECT_EQ(list.GetItem(index), TCheckedFileListItem{}) << index;
        EXPECT_FALSE(list.GetChecked(index)) << index;
        list.SetItem(index, {"x", true});
        list.SetChecked(index, true);
        list.Delete(index);
    }
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0), (TCheckedFileListItem{"a", true}));

    list.SetItem(0, {"b", false});
    EXPECT_EQ(list.GetItem(0), (TCheckedFileListItem{"b", false}));
    list.SetChecked(0, true);
    EXPECT_TRUE(list.GetChecked(0));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(CheckedFileList, IndexOfIgnoresLetterCase)
{
    TCheckedFileList list =
        ListOf({{"C:\\Pics\\B.PNG", true}, {"C:\\Pics\\A.PNG", true}, {"c:\\pics\\a.png", false}});
    EXPECT_EQ(list.IndexOf("c:\\pics\\a.png"), 1);
    EXPECT_EQ(list.IndexOf("C:\\PICS\\B.png"), 0);
    EXPECT_EQ(list.IndexOf("c:\\pics\\c.png"), -1);
    EXPECT_EQ(list.IndexOf(""), -1);
}

TEST(CheckedFileList, AnyNonZeroFlagByteLoadsAsChecked)
{
    TempDir dir;
    WriteTestFile(dir / "l.dat", HexBytes("02 00 02 01 00 61 FF 01 00 62"));
    TCheckedFileList list;
    EXPECT_TRUE(list.LoadFromFile(dir / "l.dat"));
    EXPECT_TRUE(list.GetChecked(0));
    EXPECT_TRUE(list.GetChecked(1));
}

TEST(CheckedFileList, TextThatIsNotUtf8KeepsItsBytesThroughLoadAndSave)
{
    // A Linux file name is bytes: "K\xE4se!" names another file than "K\xC3\xA4se!".
    TempDir dir;
    const std::string bytes = HexBytes("01 00 01 05 00 4B E4 73 65 21");
    WriteTestFile(dir / "l.dat", bytes);
    TCheckedFileList list;
    EXPECT_TRUE(list.LoadFromFile(dir / "l.dat"));
    EXPECT_EQ(list.GetItem(0).FileName, "K\xE4se!");
    ASSERT_TRUE(list.SaveToFile(dir / "again.dat"));
    EXPECT_EQ(ReadTestFile(dir / "again.dat"), bytes);
}

TEST(CheckedFileList, AMissingFileGivesAnEmptyListAndFalse)
{
    TempDir dir;
    TCapturedReports reports;
    TCheckedFileList list = ListOf({{"old", true}});
    EXPECT_FALSE(list.LoadFromFile(dir / "missing.dat"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(reports.Messages().empty());
}

TEST(CheckedFileList, ACutShortFileKeepsTheWholeItemsAndIsReported)
{
    struct Case {
        const char* what;
        std::string hex;
        std::vector<std::string> names;
    };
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
        TCapturedReports reports;
        TCheckedFileList list;
        EXPECT_TRUE(list.LoadFromFile(dir / "l.dat")) << c.what;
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
    TCapturedReports reports;
    TCheckedFileList list;
    EXPECT_FALSE(list.LoadFromFile(dir / "l.dat"));
    EXPECT_EQ(list.Count(), 0);

    EXPECT_FALSE(ListOf({{"a", true}}).SaveToFile(dir / "l.dat"));
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "Unable to save: <" + (dir / "l.dat") + ">");
    EXPECT_EQ(ReadTestFile(dir / "l.dat/inside"), "x");
    // A caller that tells the user itself learns which file and why instead.
    std::vector<FileWriteFailure> failures;
    EXPECT_FALSE(ListOf({{"a", true}}).SaveToFile(dir / "l.dat", &failures));
    EXPECT_EQ(reports.Messages().size(), 1u);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, dir / "l.dat");
    EXPECT_EQ(failures[0].reason, "Is a directory");
}

TEST(CheckedFileList, AFailedSaveLeavesTheOldFileWhole)
{
    TempDir dir;
    const std::string path = dir / "musiclist.dat";
    ASSERT_TRUE(ListOf({{"old.ogg", true}}).SaveToFile(path));
    const std::string old = ReadTestFile(path);

    // The disk fills up half way through the new file.
    EXPECT_EXIT(
        {
            LimitFileSize(8);
            TCheckedFileList list = ListOf({{"a much longer name than fits.ogg", true}});
            std::exit(list.SaveToFile(path) ? 0 : 3);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(ReadTestFile(path), old);
}
