#include "assets/paths.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

TEST(Paths, WithTrailingSlash)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"a", "a/"}, {"a/", "a/"}, {"a\\", "a/"}, {"/x/y", "/x/y/"}, {"/", "/"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(WithTrailingSlash(in), out) << in;
}

TEST(Paths, RemoveFileExtAndExtractFileExt)
{
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/a/b/pic.png", "/a/b/pic", ".png"},
        {"pic.tar.gz", "pic.tar", ".gz"},
        {"/a.d/pic", "/a.d/pic", ""}, // a dot in a folder name is no extension
        {"noext", "noext", ""},
        {"/a/.hidden", "/a/", ".hidden"},
        {"dir/x.", "dir/x", "."},
    };
    for (const auto& [in, stem, ext] : cases) {
        EXPECT_EQ(RemoveFileExt(in), stem) << in;
        EXPECT_EQ(ExtractFileExt(in), ext) << in;
    }
}

TEST(Paths, IsAbsolutePath)
{
    EXPECT_TRUE(IsAbsolutePath("/"));
    EXPECT_TRUE(IsAbsolutePath("/home/x.png"));
    EXPECT_FALSE(IsAbsolutePath(""));
    EXPECT_FALSE(IsAbsolutePath("Lumbra_Data/Images/a.png"));
    EXPECT_FALSE(IsAbsolutePath("C:\\x"));
    EXPECT_FALSE(IsAbsolutePath("./x"));
}

TEST(Paths, MakeAbsoluteAndRelativeUseTheExecutableFolder)
{
    ScopedEnv app("LUMBRA_APP_DIR", "/opt/Lumbra");
    EXPECT_EQ(MakeAbsolutePath("Lumbra_Data/Images/a.png"), "/opt/Lumbra/Lumbra_Data/Images/a.png");
    EXPECT_EQ(MakeAbsolutePath("/elsewhere/a.png"), "/elsewhere/a.png");
    EXPECT_EQ(MakeRelativePath("/opt/Lumbra/Lumbra_Data/x.png"), "Lumbra_Data/x.png");
    EXPECT_EQ(MakeRelativePath("/OPT/lumbra/Lumbra_Data/x.png"), "Lumbra_Data/x.png"); // ignoring case
    EXPECT_EQ(MakeRelativePath("/opt/Lumbra2/x.png"), "/opt/Lumbra2/x.png");
    EXPECT_EQ(MakeRelativePath("Lumbra_Data/x.png"), "Lumbra_Data/x.png");
    EXPECT_EQ(MakeRelativePath(MakeAbsolutePath("Lumbra_Data/Images/terrain.png")),
              "Lumbra_Data/Images/terrain.png");
}

TEST(Paths, MakeRelativePathWithBase)
{
    EXPECT_EQ(MakeRelativePath("/Games/MC/bin/minecraft.jar", "/games/mc"), "bin/minecraft.jar");
    EXPECT_EQ(MakeRelativePath("/games/mc", "/games/mc"), "/games/mc"); // shorter than the base with its "/"
    EXPECT_EQ(MakeRelativePath("/a/b", ""), "/a/b");
}
