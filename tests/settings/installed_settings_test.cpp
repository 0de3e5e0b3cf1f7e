/*
 * Tests which copy of the data files is used when the program is installed under a prefix. The
 * fixture writes a default SSConfig.cfg there and points the environment at temporary folders. The
 * tests then check that loading falls back to the installed file, that saving goes to the user's
 * folder, and that later loads take the user's copy.
 */
#include "engine/scene_table.h"
#include "settings/settings.h"

#include "settings/checked_file_list.h"
#include "settings_test_support.h"

#include <filesystem>
#include <optional>
#include <gtest/gtest.h>

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{
// An installed layout: the executable in <prefix>/libexec/xscreensaver/, the
// data folder in <prefix>/share/lumbra/Lumbra_Data/, the user's copy under XDG_DATA_HOME.
class InstalledSettingsTest : public testing::Test
{
protected:
    InstalledSettingsTest()
    {
        fs::create_directories(Prefix / "libexec/xscreensaver");
        WriteTestFile(Installed("SSConfig.cfg"), "[Main]\nMode=2\nScrRandomDuration=7\n");
        // Optional, so that the variable can be set here, after the installed files are in place.
        App.emplace("LUMBRA_APP_DIR", Prefix / "libexec/xscreensaver/");
    }

    std::string Installed(const std::string& name) const { return Prefix / ("share/lumbra/Lumbra_Data/" + name); }
    std::string User(const std::string& name) const { return Home / ("xdg/lumbra/Lumbra_Data/" + name); }

    // Must stay above the ScopedEnv members, whose initialisers use these paths.
    TempDir Prefix, Home;
    ScopedEnv HomeDir{"HOME", Home.Path()}, DataHome{"XDG_DATA_HOME", Home / "xdg"}, Locale{"LC_ALL", "C"};
    std::optional<ScopedEnv> App;
    CapturedReports Reports;
    Settings Options;
    TextureSwitches Switches;
};

TEST_F(InstalledSettingsTest, SavingWritesTheUsersCopyAndLoadingPrefersIt)
{
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options.mode, 2) << "the installed defaults are read while the user has no copy";

    Options.mode = 5;
    saveSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(ReadTestFile(Installed("SSConfig.cfg")), "[Main]\nMode=2\nScrRandomDuration=7\n")
        << "the installed file was changed";
    const std::string user = ReadTestFile(User("SSConfig.cfg"));
    EXPECT_NE(user.find("Mode=5"), std::string::npos) << user;
    EXPECT_NE(user.find("ScrRandomDuration=7"), std::string::npos) << "the installed file's keys were not kept";
    EXPECT_TRUE(TestFileExists(User("Subtitles.txt")));
    EXPECT_FALSE(TestFileExists(Installed("Subtitles.txt")));

    // Without this the 5 set above would still be in the record and prove nothing about the load.
    resetSettings(Options);
    loadSettings(Options, Switches, allSceneOptions());
    EXPECT_EQ(Options.mode, 5);
    EXPECT_TRUE(Reports.Messages().empty()) << Reports.Messages().front();
}

TEST_F(InstalledSettingsTest, ListsAreWrittenToAndReadFromTheUsersCopy)
{
    CheckedList list;
    list.add("resources/music/calm1.ogg", false);
    // The same dataFolder() path serves both directions: the save lands in the user's folder and
    // the load below finds it there.
    ASSERT_TRUE(list.saveToFile(dataFolder() + "musiclist.dat"));
    EXPECT_FALSE(TestFileExists(Installed("musiclist.dat")));
    ASSERT_TRUE(TestFileExists(User("musiclist.dat")));

    CheckedList loaded;
    ASSERT_TRUE(loaded.loadFromFile(dataFolder() + "musiclist.dat"));
    ASSERT_EQ(loaded.count(), 1);
}
} // namespace
