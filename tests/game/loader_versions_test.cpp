// Game folders with a mod loader installed, as each loader's installer lays
// out its version beside the game's.
#include "game/game_install.h"
#include "game/game_layout.h"

#include "modern_install.h"
#include "settings/settings_test_support.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace
{

// One loader to run a whole test with. Name only labels failures, since the loops stop or report
// per loader.
struct LoaderCase {
    const char* Name;
    ModLoader Loader;
    bool OwnJar; // its pictures come from its own jar (a full copy of the game's)
};

const LoaderCase kLoaderCases[] = {
    {"Fabric", ModLoader::Fabric, false},     {"Quilt", ModLoader::Quilt, false},
    {"Forge", ModLoader::Forge, false},       {"older Forge", ModLoader::LegacyForge, false},
    {"NeoForge", ModLoader::NeoForge, false}, {"OptiFine", ModLoader::OptiFine, true},
};

// The game's 1.20.1 and an older release, with the loader's version on 1.20.1.
ModernInstallOptions WithLoader(ModLoader loader, const std::string& profileUsedLast)
{
    ModernInstallOptions options;
    VersionOptions older;
    older.Id = "1.19.4";
    older.ReleaseTime = "2023-03-14T12:56:18+00:00";
    options.Versions.push_back(older);
    // Versions already holds the game's default entry, and 1.19.4 went in behind it, so front() is
    // still 1.20.1, the version the loader builds on. The result stays in a local because its Id
    // also names the loader's profile below.
    const VersionOptions loaderVersion = LoaderVersion(loader, options.Versions.front());
    options.Versions.push_back(loaderVersion);
    // The two dates lie six months apart and swap with this flag, so exactly one profile is the
    // later one. An argument other than "loader" makes the launcher's own profile the last used.
    options.Music = false;
    // The launcher's own profile, and the one the loader's installer adds.
    const bool loaderLast = profileUsedLast == "loader";
    options.Profiles = {
        {"", "latest-release", "latest-release",
         loaderLast ? "2024-01-01T10:00:00.000Z" : "2024-07-01T10:00:00.000Z"},
        {"Loader", "custom", loaderVersion.Id,
         loaderLast ? "2024-07-01T10:00:00.000Z" : "2024-01-01T10:00:00.000Z"},
    };
    return options;
}

} // namespace

TEST(LoaderVersions, TheLoaderPlayedLastShowsTheGamesPicturesThroughItsParent)
{
    for (const LoaderCase& c : kLoaderCases) {
        // Fresh for each loader, so a message about one is not counted against the next.
        CapturedReports reports;
        TempDir game;
        const ModernInstallOptions options = WithLoader(c.Loader, "loader");
        ASSERT_TRUE(MakeModernInstall(game.Path(), options)) << c.Name;
        // WithLoader adds the loader's version last, so back() is that one.
        const VersionOptions& loader = options.Versions.back();

        GameLayout layout = readGameLayout(game.Path(), "");
        ASSERT_TRUE(layout.modern) << c.Name;
        EXPECT_EQ(layout.version.id, loader.Id) << c.Name;
        // With OwnJar the id of the loader's version gives both the folder and the file name.
        // Otherwise the path must be versions/1.20.1/1.20.1.jar, although the version chosen is
        // still the loader's.
        const std::string jarOf = c.OwnJar ? loader.Id : "1.20.1";
        EXPECT_EQ(layout.jarPath(), game / ("versions/" + jarOf + "/" + jarOf + ".jar")) << c.Name;
        EXPECT_EQ(layout.version.assetIndexId, "5") << c.Name << ": the game's index, for its music";
        EXPECT_EQ(layout.version.runsOn, "1.20.1") << c.Name;
        // The message after the check is built only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(reports.Messages().empty()) << c.Name << ": " << reports.Messages().front();
    }
}

TEST(LoaderVersions, TheLaunchersLatestReleaseIsTheGamesNewestNotTheLoadersInstall)
{
    for (const LoaderCase& c : kLoaderCases) {
        CapturedReports reports;
        TempDir game;
        ASSERT_TRUE(MakeModernInstall(game.Path(), WithLoader(c.Loader, "latest-release"))) << c.Name;
        GameVersion chosen;
        ASSERT_TRUE(findGameVersion(game.Path(), "", chosen)) << c.Name;
        // Three versions are installed, but latest-release must lead to 1.20.1, not to 1.19.4 or
        // the loader's version.
        EXPECT_EQ(chosen.id, "1.20.1") << c.Name;
        // Still offered, and chosen when the setting names it.
        const std::vector<GameVersion> versions = listGameVersions(game.Path());
        EXPECT_EQ(versions.size(), 3u) << c.Name;
        // Built on a default VersionOptions, the id comes out the same as the one WithLoader
        // installed.
        const std::string loaderId = LoaderVersion(c.Loader, VersionOptions{}).Id;
        ASSERT_TRUE(findGameVersion(game.Path(), loaderId, chosen)) << c.Name;
        EXPECT_EQ(chosen.id, loaderId) << c.Name;
        EXPECT_TRUE(reports.Messages().empty()) << c.Name;
    }
}

TEST(LoaderVersions, ALoaderWhoseGameVersionIsGoneIsSkippedWithOneReport)
{
    CapturedReports reports;
    TempDir game;
    ModernInstallOptions options;
    // Assigning the list drops the default entry, so the loader's version is installed without the
    // 1.20.1 it inherits from.
    options.Versions = {LoaderVersion(ModLoader::Fabric, VersionOptions{})};
    options.Music = false;
    ASSERT_TRUE(MakeModernInstall(game.Path(), options));
    GameVersion chosen;
    EXPECT_FALSE(findGameVersion(game.Path(), "", chosen));
    EXPECT_FALSE(isMinecraftDirValid(game.Path())) << "an empty placeholder is no game";
    // This looks at the same folder again on purpose: a report made on every look would raise the
    // count checked below.
    findGameVersion(game.Path(), "", chosen);
    // This has to stop the test on failure, because the next check reads the first message.
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("no version it inherits from (1.20.1) has a jar"), std::string::npos)
        << reports.Messages()[0];
}
