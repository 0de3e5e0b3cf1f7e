#include "platform/data_folder.h"

#include "support/test_support.h"
#include "support/unprivileged_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sys/stat.h>

using namespace lumbra;

namespace fs = std::filesystem;

namespace {
// A sandbox with the executable's folder named by LUMBRA_APP_DIR and the
// user's data folder under a private XDG_DATA_HOME.
class DataFolderTest : public ::testing::Test {
protected:
    std::string UserCopy() const { return Root / "xdg/lumbra/Lumbra_Data/"; }

    // The installed layout: <prefix>/libexec/xscreensaver/ and <prefix>/share/lumbra/Lumbra_Data/.
    void MakeInstalled()
    {
        fs::create_directories(Root / "usr/libexec/xscreensaver");
        WriteTestFile(Root / "usr/share/lumbra/Lumbra_Data/SSConfig.cfg", "installed");
        App.emplace("LUMBRA_APP_DIR", Root / "usr/libexec/xscreensaver/");
    }

    void MakePortable()
    {
        WriteTestFile(Root / "portable/Lumbra_Data/SSConfig.cfg", "portable");
        App.emplace("LUMBRA_APP_DIR", Root / "portable/");
    }

    TempDir Root;
    ScopedEnv Xdg{"XDG_DATA_HOME", Root / "xdg"};
    std::optional<ScopedEnv> App;
};

TEST_F(DataFolderTest, ThePortableFolderBesideTheExecutableIsReadAndWrittenInPlace)
{
    MakePortable();
    const std::string data = Root / "portable/Lumbra_Data/";
    EXPECT_EQ(installFolder(), Root / "portable/");
    EXPECT_EQ(installedDataFolder(), data);
    EXPECT_FALSE(writesGoToUserDataFolder());
    // A user's copy from an installed package does not hide the portable folder's files.
    WriteTestFile(UserCopy() + "SSConfig.cfg", "user");
    EXPECT_EQ(dataReadPath(data + "SSConfig.cfg"), data + "SSConfig.cfg");
    EXPECT_EQ(dataWritePath(data + "Images/terrain.stf"), data + "Images/terrain.stf");
}

TEST_F(DataFolderTest, TheInstalledFolderIsFoundFromTheExecutableAndNeverWritten)
{
    MakeInstalled();
    const std::string installed = Root / "usr/share/lumbra/Lumbra_Data/";
    EXPECT_EQ(installFolder(), Root / "usr/share/lumbra/");
    EXPECT_EQ(installedDataFolder(), installed);
    EXPECT_TRUE(writesGoToUserDataFolder()) << "even a folder we could write belongs to the package";

    // Writes go to the user's copy, its folders made on the way.
    EXPECT_EQ(dataWritePath(installed + "Images/terrain.stf"), UserCopy() + "Images/terrain.stf");
    EXPECT_TRUE(fs::is_directory(UserCopy() + "Images"));
    // Reads look in the user's copy first, then in the installed folder.
    EXPECT_EQ(dataReadPath(installed + "SSConfig.cfg"), installed + "SSConfig.cfg");
    WriteTestFile(UserCopy() + "SSConfig.cfg", "user");
    EXPECT_EQ(dataReadPath(installed + "SSConfig.cfg"), UserCopy() + "SSConfig.cfg");
    // A folder of the user's copy holds only what was written: folders are never redirected.
    EXPECT_EQ(dataReadPath(installed + "Images/"), installed + "Images/");
    // Files outside the data folder (the game folder, a user's picture) are left alone.
    EXPECT_EQ(dataReadPath("/home/someone/skin.png"), "/home/someone/skin.png");
    EXPECT_EQ(dataWritePath(Root / "game/terrain.stf"), Root / "game/terrain.stf");
}

TEST_F(DataFolderTest, AReadOnlyPortableFolderSendsWritesToTheUserCopy)
{
    MakePortable();
    const std::string data = Root / "portable/Lumbra_Data/";
    ASSERT_TRUE(GiveToUnprivilegedUser(Root.Path()));
    ASSERT_EQ(chmod(data.c_str(), 0555), 0);
    // Root writes any folder, so the code under test runs as a user who cannot.
    const std::optional<std::string> seen = RunUnprivileged([&] {
        return std::string(writesGoToUserDataFolder() ? "user copy" : "in place") + "\n" +
               dataWritePath(data + "SSConfig.cfg");
    });
    chmod(data.c_str(), 0755);
    ASSERT_TRUE(seen.has_value()) << "no unprivileged user to run as";
    EXPECT_EQ(*seen, "user copy\n" + UserCopy() + "SSConfig.cfg");
}

TEST_F(DataFolderTest, WithoutADataFolderAnywhereTheExecutableFolderStands)
{
    fs::create_directories(Root / "bare/libexec/xscreensaver");
    ScopedEnv app("LUMBRA_APP_DIR", Root / "bare/libexec/xscreensaver/");
    EXPECT_EQ(installFolder(), Root / "bare/libexec/xscreensaver/");
}
} // namespace

namespace {
TEST_F(DataFolderTest, TheRememberedFolderFollowsTheExecutableFolder)
{
    // The data folder is found once per executable folder; moving between
    // layouts in one process gives each its own answer.
    MakePortable();
    EXPECT_EQ(installFolder(), Root / "portable/");
    MakeInstalled();
    EXPECT_EQ(installFolder(), Root / "usr/share/lumbra/");
    EXPECT_TRUE(writesGoToUserDataFolder());
    App.reset();
    App.emplace("LUMBRA_APP_DIR", Root / "portable/");
    EXPECT_EQ(installFolder(), Root / "portable/");
    EXPECT_FALSE(writesGoToUserDataFolder());
}
} // namespace
