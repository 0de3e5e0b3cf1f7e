/*
 * Runs writeFileAtomically against a real folder and judges it by what is left on disk: the
 * target's contents, its permissions and the names beside it. Each test has its own fixture and
 * folder, so a stray temporary shows as an extra name. Failures are provoked with real obstacles,
 * such as a folder in the target's place or a missing parent, and the last test compares the error
 * text handed back through the third argument.
 */
#include "platform/atomic_file.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{
class AtomicFileTest : public ::testing::Test
{
protected:
    // The names in the folder, sorted: only the target, or a temporary was left.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Dir.Path()))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted to make the comparison
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir Dir;
    // Built from Dir, so it must stay declared after it: members are initialised in declaration
    // order.
    const std::string Target = Dir / "SSConfig.cfg";
};

TEST_F(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryBehind)
{
    // Longer than the new text, so overwriting in place without truncating would leave a tail.
    WriteTestFile(Target, "old contents that are longer");
    ASSERT_TRUE(writeFileAtomically(Target, "new"));
    EXPECT_EQ(ReadTestFile(Target), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"SSConfig.cfg"});
    // Exactly 0644 is expected: a file left at 0600 would fail here although its contents are
    // right.
    EXPECT_EQ(fs::status(Target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(AtomicFileTest, WhenTheRenameFailsTheTargetStaysAsItWasAndTheTemporaryIsGone)
{
    // A folder in the target's place cannot be renamed over, even by root.
    WriteTestFile(Target + "/inside.txt", "kept");
    EXPECT_FALSE(writeFileAtomically(Target, "new"));
    EXPECT_TRUE(fs::is_directory(Target));
    EXPECT_EQ(ReadTestFile(Target + "/inside.txt"), "kept");
    EXPECT_EQ(Names(), std::vector<std::string>{"SSConfig.cfg"}) << "a temporary file was left";
}

TEST_F(AtomicFileTest, AMissingFolderIsAFailureThatWritesNothing)
{
    EXPECT_FALSE(writeFileAtomically(Dir / "missing/SSConfig.cfg", "new"));
    EXPECT_TRUE(Names().empty());
}

TEST_F(AtomicFileTest, AFailureGivesTheSystemsReason)
{
    WriteTestFile(Dir / "folder/inside.txt", "kept");
    WriteTestFile(Dir / "file", "a file");
    struct Case {
        std::string Path;
        const char* Reason;
    };
    const Case cases[] = {
        {Dir / "folder", "Is a directory"},
        {Dir / "missing/SSConfig.cfg", "No such file or directory"},
        {Dir / "file/SSConfig.cfg", "Not a directory"},
    };
    for (const Case& c : cases) {
        // A failure must replace this marker, while the successful call below must leave it alone.
        std::string reason = "untouched";
        EXPECT_FALSE(writeFileAtomically(c.Path, "new", reason));
        EXPECT_EQ(reason, c.Reason) << c.Path;
    }
    std::string reason = "untouched";
    EXPECT_TRUE(writeFileAtomically(Target, "new", reason));
    EXPECT_EQ(reason, "untouched");
}
} // namespace
