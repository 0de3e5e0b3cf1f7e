/*
 * Tests how ArchiveStack looks a name up in the mounted archives and then in a plain folder. The
 * fixture builds a fresh set of files for each test, and the tests mount archives in a chosen
 * order, since that order decides both the index of an archive and which copy of a shared name
 * wins. Contents differ from source to source, so the text that comes back tells where it was
 * found. Later tests cover missing, damaged and oversized input and check the log messages.
 */
#include "assets/archive_stack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets_test_helpers.h"

using namespace lumbra;

namespace
{

// A data folder, a game archive and two packs that all hold "shared.txt",
// each with its own content, plus files that only one source has.
class ArchiveStackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteTestFile(Dir / "Images/shared.txt", "folder");
        WriteTestFile(Dir / "Images/only-folder.txt", "folder only");
        // Lies beside the Images folder that the tests use as the fallback, so reading it would
        // prove that a path got out.
        WriteTestFile(Dir / "secret.txt", "outside the folder");
        ASSERT_TRUE(WriteZip(
            Jar, {{"shared.txt", "jar"}, {"mob/Char.png", "jar skin"}, {"only-jar.txt", "jar only"}}));
        ASSERT_TRUE(WriteZip(PackA, {{"shared.txt", "pack A"}, {"only-a.txt", "a only", true}}));
        // The name is in capitals on purpose, so finding it as "shared.txt" depends on matching
        // without regard to case.
        ASSERT_TRUE(WriteZip(PackB, {{"SHARED.TXT", "pack B"}, {"only-b.txt", "b only"}}));
    }

    std::string Read(ArchiveStack& fs, const std::string& name, int index = -1)
    {
        std::string out;
        return fs.readFile(name, out, index) ? out : "<none>";
    }

    // Must be declared before the paths below, which are built from it when the fixture is
    // constructed.
    TempDir Dir;
    std::string Jar = Dir / "bin/minecraft.jar";
    std::string PackA = Dir / "texturepacks/a.zip";
    std::string PackB = Dir / "texturepacks/b.zip";
};

} // namespace

TEST_F(ArchiveStackTest, NewestEnabledArchiveWinsThenTheFolder)
{
    ArchiveStack fs(Dir / "Images");
    EXPECT_EQ(Read(fs, "shared.txt"), "folder");
    fs.mount(Jar);
    EXPECT_EQ(Read(fs, "shared.txt"), "jar");
    fs.mount(PackA);
    EXPECT_EQ(Read(fs, "shared.txt"), "pack A");
    EXPECT_EQ(Read(fs, "only-jar.txt"), "jar only");       // the pack lacks it: the game archive's
    EXPECT_EQ(Read(fs, "only-folder.txt"), "folder only"); // in no archive: the folder's
    EXPECT_EQ(Read(fs, "missing.txt"), "<none>");
    EXPECT_EQ(fs.count(), 2);
}

TEST_F(ArchiveStackTest, DisabledArchivesAreSkippedUnlessAskedForByIndex)
{
    ArchiveStack fs(Dir / "Images");
    fs.mount(Jar);
    fs.mount(PackA);
    fs.mount(PackB);
    // Indices follow the mounting order: the jar is 0, pack A is 1 and pack B is 2. With both
    // packs off, the jar is the newest one left.
    fs.setDisabled(2, true);
    fs.setDisabled(1, true);
    EXPECT_EQ(Read(fs, "shared.txt"), "jar");
    EXPECT_EQ(Read(fs, "only-b.txt"), "<none>");
    EXPECT_EQ(Read(fs, "only-b.txt", 2), "b only");
    EXPECT_EQ(Read(fs, "shared.txt", 1), "pack A");
    // An explicit archive that lacks the file falls back to the folder alone.
    EXPECT_EQ(Read(fs, "only-jar.txt", 1), "<none>");
    EXPECT_EQ(Read(fs, "only-folder.txt", 1), "folder only");
    fs.setDisabled(1, false);
    // Pack B is newer but still disabled, so pack A answers.
    EXPECT_EQ(Read(fs, "shared.txt"), "pack A");
    fs.setDisabled(7, false); // out of range: ignored
}

TEST_F(ArchiveStackTest, IndexBelowMinusOneReadsTheFolderAlone)
{
    ArchiveStack fs(Dir / "Images");
    fs.mount(Jar);
    EXPECT_EQ(Read(fs, "shared.txt", -2), "folder");
    EXPECT_EQ(Read(fs, "shared.txt", -100), "folder");
    EXPECT_EQ(Read(fs, "only-jar.txt", -2), "<none>");
    EntryLocation location = fs.find("only-folder.txt", -1);
    // A file found in the folder has archive index -1 and entry index 1; a name found nowhere has
    // entry index -1, so the entry index tells the two apart.
    EXPECT_EQ(location.archiveIndex, -1);
    EXPECT_EQ(location.entryIndex, 1);
}

TEST_F(ArchiveStackTest, NamesInsideArchivesMatchIgnoringCase)
{
    ArchiveStack fs(Dir / "Images");
    fs.mount(Jar);
    fs.mount(PackB);
    EXPECT_EQ(Read(fs, "mob/char.png"), "jar skin");
    EXPECT_EQ(Read(fs, "MOB/CHAR.PNG"), "jar skin");
    // Exact matching would miss this entry and fall through to the older archive, giving "jar".
    EXPECT_EQ(Read(fs, "shared.txt"), "pack B"); // stored as "SHARED.TXT"
    EntryLocation location = fs.find("Mob/Char.png");
    EXPECT_EQ(location.archiveIndex, 0);
    // Only a found entry is required, because its position within the zip is not what this test is
    // about.
    EXPECT_GE(location.entryIndex, 0);
}

TEST_F(ArchiveStackTest, ReadFileAppendsToTheStream)
{
    ArchiveStack fs(Dir / "Images");
    fs.mount(Jar);
    std::string stream = "head:";
    ASSERT_TRUE(fs.readFile("shared.txt", stream));
    // Index -2 reads the folder's copy, so the two appended parts can be told apart.
    ASSERT_TRUE(fs.readFile("shared.txt", stream, -2));
    EXPECT_EQ(stream, "head:jarfolder");
    EXPECT_FALSE(fs.readFile("missing.txt", stream));
    EXPECT_EQ(stream, "head:jarfolder");
}

TEST_F(ArchiveStackTest, ClearEmptiesTheListAndIndicesStartAgain)
{
    ArchiveStack fs(Dir / "Images");
    fs.mount(Jar);
    fs.mount(PackA);
    fs.clear();
    EXPECT_EQ(fs.count(), 0);
    EXPECT_EQ(Read(fs, "shared.txt"), "folder");
    fs.mount(PackB);
    const MountedArchive item = fs.mounted(0);
    EXPECT_EQ(item.fileName, PackB);
    EXPECT_FALSE(item.disabled);
    EXPECT_EQ(Read(fs, "shared.txt", 0), "pack B");

    // One archive is mounted at this point, so 1 is the first index past the end and -1 the last
    // one before the start.
    for (const std::int32_t outside : {1, -1}) {
        const MountedArchive none = fs.mounted(outside);
        EXPECT_EQ(none.fileName, "") << outside;
        EXPECT_EQ(none.archive, nullptr) << outside;
    }
}

TEST_F(ArchiveStackTest, MissingArchiveKeepsItsIndexAndFindsNothing)
{
    ArchiveStack fs(Dir / "Images");
    fs.mount(Dir / "nowhere/minecraft.jar");
    fs.mount(PackA);
    EXPECT_EQ(fs.count(), 2);
    // Index 1 reaches pack A only if the archive that does not exist took index 0. This differs
    // from a file that exists but is no archive, which gets no index.
    EXPECT_EQ(Read(fs, "only-a.txt", 1), "a only");
    EXPECT_EQ(Read(fs, "shared.txt", 0), "folder");
}

TEST_F(ArchiveStackTest, UnreadableArchiveIsReportedAndLeftOut)
{
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"text", "this is no zip archive at all, just text"},
        {"random bytes", HexBytes("5F 3A 91 C4 07 EE 12 80 4B 03 04 FF 00 17 D2 66 9A 01 50 4B")},
        // A zip's end record alone, pointing at a directory that is not there.
        {"end record without directory", HexBytes("50 4B 05 06 00 00 00 00 01 00 01 00 2E 00 00 00 10 00 00 00 00 00")},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string broken = Dir / "texturepacks/broken.zip";
        WriteTestFile(broken, bytes);
        // A new log for each case, so the count of one message below covers this case alone.
        CapturedLog log;
        ArchiveStack fs(Dir / "Images");
        EXPECT_TRUE(fs.mount(Jar));
        EXPECT_FALSE(fs.mount(broken));
        ASSERT_EQ(log.Messages().size(), 1u) << log.All();
        // Searching from position 0 compares the beginning only; the reason after the path may
        // vary.
        EXPECT_EQ(log.Messages()[0].rfind("Unable to open archive: <" + broken + "> ", 0), 0u) << log.All();
        // The list is as it was: the next archive takes the next index.
        EXPECT_EQ(fs.count(), 1);
        EXPECT_EQ(Read(fs, "shared.txt"), "jar");
        EXPECT_TRUE(fs.mount(PackA));
        EXPECT_EQ(Read(fs, "shared.txt", 1), "pack A");
    }
}

TEST_F(ArchiveStackTest, DamagedEntryIsReportedNotReturned)
{
    // A stored entry whose bytes were changed after writing fails its checksum.
    std::string path = Dir / "texturepacks/damaged.zip";
    ASSERT_TRUE(WriteZip(path, {{"terrain.png", std::string(64, 'A'), true}}));
    std::string bytes = ReadTestFile(path);
    // The entry is stored uncompressed, so its run of 64 letters can be found in the raw bytes of
    // the zip.
    std::size_t at = bytes.find(std::string(64, 'A'));
    ASSERT_NE(at, std::string::npos);
    // Offset 10 lies within the run, so one content byte changes while the file's size and
    // structure stay the same.
    bytes[at + 10] = 'B';
    WriteTestFile(path, bytes);

    CapturedLog log;
    ArchiveStack fs(Dir / "Images");
    fs.mount(path);
    std::string stream = "kept";
    EXPECT_FALSE(fs.readFile("terrain.png", stream));
    // Not even part of the damaged entry may reach the caller's text.
    EXPECT_EQ(stream, "kept");
    EXPECT_TRUE(log.Has("Unable to read: <" + path + ":terrain.png>")) << log.All();
}

TEST_F(ArchiveStackTest, FolderFallbackNeverLeavesTheFolder)
{
    ArchiveStack fs(Dir / "Images");
    // The second name starts inside the folder and climbs out later, so checking only its
    // beginning would not stop it. The last one is an absolute path.
    for (const std::string name : {"../secret.txt", "sub/../../secret.txt", "..", "/etc/passwd"}) {
        EXPECT_EQ(Read(fs, name), "<none>") << name;
        EXPECT_EQ(fs.find(name).entryIndex, -1) << name;
    }
}

TEST_F(ArchiveStackTest, OversizedFolderFileIsRefusedNotLoaded)
{
    // A sparse file: huge in size, nothing on disk.
    std::string path = Dir / "Images/huge.png";
    WriteTestFile(path, "");
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(path, kMaxAssetFileSize + 1);
    CapturedLog log;
    ArchiveStack fs(Dir / "Images");
    std::string stream;
    EXPECT_FALSE(fs.readFile("huge.png", stream));
    EXPECT_TRUE(stream.empty());
    EXPECT_TRUE(log.Has("Unable to read: <" + path + ">")) << log.All();
}
