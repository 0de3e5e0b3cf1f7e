#include "platform/atomic_file.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The names in folder, sorted.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporaryBehind)
{
    TempDir dir;
    WriteTestFile(dir / "SSConfig.cfg", "old contents that are longer");
    ASSERT_TRUE(WriteFileAtomically(dir / "SSConfig.cfg", "new"));
    EXPECT_EQ(ReadTestFile(dir / "SSConfig.cfg"), "new");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"SSConfig.cfg"});
    EXPECT_EQ(fs::status(dir / "SSConfig.cfg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(AtomicFileTest, WhenTheRenameFailsTheTargetStaysAsItWasAndTheTemporaryIsGone)
{
    TempDir dir;
    // A folder in the target's place cannot be renamed over, even by root.
    WriteTestFile(dir / "SSConfig.cfg/inside.txt", "kept");
    EXPECT_FALSE(WriteFileAtomically(dir / "SSConfig.cfg", "new"));
    EXPECT_TRUE(fs::is_directory(dir / "SSConfig.cfg"));
    EXPECT_EQ(ReadTestFile(dir / "SSConfig.cfg/inside.txt"), "kept");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"SSConfig.cfg"}) << "a temporary file was left";
}

TEST(AtomicFileTest, AMissingFolderIsAFailureThatWritesNothing)
{
    TempDir dir;
    EXPECT_FALSE(WriteFileAtomically(dir / "missing/SSConfig.cfg", "new"));
    EXPECT_TRUE(Names(dir.Path()).empty());
}
} // namespace
