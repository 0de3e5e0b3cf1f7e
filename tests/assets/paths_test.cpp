/*
 * Pins down the text rules for paths: the closing slash, splitting off an extension, telling
 * absolute from relative, and converting between the two. Tables drive the first two tests, while
 * the rest spell out single calls. No test creates the files it names, so the results rest on the
 * strings and, where no base is given, on the folder set through LUMBRA_APP_DIR.
 */
#include "assets/paths.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

using namespace lumbra;

TEST(Paths, WithTrailingSlash)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"a", "a/"}, {"a/", "a/"}, {"a\\", "a/"}, {"/x/y", "/x/y/"}, {"/", "/"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(withTrailingSlash(in), out) << in;
}

TEST(Paths, RemoveFileExtAndExtractFileExt)
{
    // In every row the stem and the extension together give back the input, and the extension
    // keeps its dot.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/a/b/pic.png", "/a/b/pic", ".png"},
        {"pic.tar.gz", "pic.tar", ".gz"},
        {"/a.d/pic", "/a.d/pic", ""}, // a dot in a folder name is no extension
        {"noext", "noext", ""},
        {"/a/.hidden", "/a/", ".hidden"},
        {"dir/x.", "dir/x", "."},
    };
    for (const auto& [in, stem, ext] : cases) {
        EXPECT_EQ(withoutExtension(in), stem) << in;
        EXPECT_EQ(fileExtension(in), ext) << in;
    }
}

TEST(Paths, IsAbsolutePath)
{
    EXPECT_TRUE(isAbsolutePath("/"));
    EXPECT_TRUE(isAbsolutePath("/home/x.png"));
    EXPECT_FALSE(isAbsolutePath(""));
    EXPECT_FALSE(isAbsolutePath("Lumbra_Data/Images/a.png"));
    EXPECT_FALSE(isAbsolutePath("C:\\x"));
    EXPECT_FALSE(isAbsolutePath("./x"));
}

TEST(Paths, MakeAbsoluteAndRelativeUseTheExecutableFolder)
{
    ScopedEnv app("LUMBRA_APP_DIR", "/opt/Lumbra");
    EXPECT_EQ(makeAbsolutePath("Lumbra_Data/Images/a.png"), "/opt/Lumbra/Lumbra_Data/Images/a.png");
    EXPECT_EQ(makeAbsolutePath("/elsewhere/a.png"), "/elsewhere/a.png");
    EXPECT_EQ(makeRelativePath("/opt/Lumbra/Lumbra_Data/x.png"), "Lumbra_Data/x.png");
    EXPECT_EQ(makeRelativePath("/OPT/lumbra/Lumbra_Data/x.png"), "Lumbra_Data/x.png"); // ignoring case
    // A folder whose name merely begins like the base is not inside it: the base counts only with
    // its closing slash.
    EXPECT_EQ(makeRelativePath("/opt/Lumbra2/x.png"), "/opt/Lumbra2/x.png");
    EXPECT_EQ(makeRelativePath("Lumbra_Data/x.png"), "Lumbra_Data/x.png");
    EXPECT_EQ(makeRelativePath(makeAbsolutePath("Lumbra_Data/Images/terrain.png")),
              "Lumbra_Data/Images/terrain.png");
}

TEST(Paths, MakeRelativePathWithBase)
{
    EXPECT_EQ(makeRelativePath("/Games/MC/bin/minecraft.jar", "/games/mc"), "bin/minecraft.jar");
    EXPECT_EQ(makeRelativePath("/games/mc", "/games/mc"), "/games/mc"); // shorter than the base with its "/"
    // An empty base leaves the path alone, including its leading slash.
    EXPECT_EQ(makeRelativePath("/a/b", ""), "/a/b");
}
