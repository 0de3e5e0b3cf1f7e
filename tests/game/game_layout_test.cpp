#include "game/game_layout.h"

#include "platform/app_paths.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

TEST(GameLayout, AGameFolderIsValidWhenItHasABinFolder)
{
    TempDir home;
    ForceFolders(home / "game/bin");
    WriteTestFile(home / "other/bin", "a file, not a folder");
    struct Case {
        std::string dir;
        bool valid;
    };
    const Case cases[] = {
        {home / "game", true},    {home / "game/", true},     {home / "game\\", true},
        {home / "other/", false}, {home / "missing/", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMinecraftDirValid(c.dir), c.valid) << c.dir;
}
