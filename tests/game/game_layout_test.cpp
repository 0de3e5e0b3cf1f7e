/*
 * Checks how a game folder is recognised and read. Each test builds a temporary folder tree out of
 * tiny placeholder files, hands its path to isMinecraftDirValid or readGameLayout, and compares
 * the answer with paths spelled out under that same folder. The last test passes a layout on to
 * mountedGameOf together with a flag and looks at what comes back.
 */
#include "game/game_layout.h"

#include "platform/app_paths.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace lumbra;

TEST(GameLayout, AGameFolderIsValidWhenItHasABinFolder)
{
    TempDir home;
    makeFolders(home / "game/bin");
    // The name bin exists here but as a file, so finding the name alone must not be enough.
    WriteTestFile(home / "other/bin", "a file, not a folder");
    struct Case {
        std::string dir;
        bool valid;
    };
    // A separator at the end, slash or backslash, makes no difference. A missing folder and an
    // empty path are plainly invalid, not errors.
    const Case cases[] = {
        {home / "game", true},    {home / "game/", true},     {home / "game\\", true},
        {home / "other/", false}, {home / "missing/", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isMinecraftDirValid(c.dir), c.valid) << c.dir;
}

TEST(GameLayout, EachLayoutNamesItsJarPacksAndMusic)
{
    TempDir old, modern, both;
    WriteTestFile(old / "bin/minecraft.jar", "PK");
    for (const TempDir* folder : {&modern, &both})
        WriteTestFile(*folder / "versions/1.20/1.20.jar", "PK");
    // With both jars present this folder shows which layout is picked when either would fit.
    WriteTestFile(both / "bin/minecraft.jar", "PK");

    struct Case {
        std::string folder;
        bool modern;
        std::string jar, packs;
        std::vector<std::string> music;
    };
    const Case cases[] = {
        {old.Path(),
         false,
         old / "bin/minecraft.jar",
         old / "texturepacks/",
         {old / "resources/music/", old / "resources/newmusic/"}},
        {modern.Path(), true, modern / "versions/1.20/1.20.jar", modern / "resourcepacks/", {}},
        // The old jar wins over an installed version.
        {both.Path(),
         false,
         both / "bin/minecraft.jar",
         both / "texturepacks/",
         {both / "resources/music/", both / "resources/newmusic/"}},
    };
    for (const Case& c : cases) {
        const GameLayout layout = readGameLayout(c.folder, "");
        EXPECT_EQ(layout.modern, c.modern) << c.folder;
        EXPECT_EQ(layout.packsMayBeFolders(), c.modern) << c.folder;
        EXPECT_EQ(layout.jarPath(), c.jar);
        EXPECT_EQ(layout.packFolder(), c.packs);
        EXPECT_EQ(layout.musicFolders(), c.music) << c.folder;
    }
}

TEST(GameLayout, TodaysGameCountsAsMountedOnlyWithItsJar)
{
    TempDir modern;
    WriteTestFile(modern / "versions/1.20/1.20.jar", "PK");
    const GameLayout layout = readGameLayout(modern.Path(), "");
    ASSERT_TRUE(layout.modern);
    EXPECT_TRUE(mountedGameOf(layout, true).modern);
    EXPECT_EQ(mountedGameOf(layout, true).version.id, "1.20");
    // Without the flag the result is not modern although the layout is, and a default layout stays
    // not modern even with the flag.
    EXPECT_FALSE(mountedGameOf(layout, false).modern);
    EXPECT_FALSE(mountedGameOf(GameLayout{}, true).modern);
}
