#include "e2e/saver_fixture.h"
#include "built_data_folder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{
// Every file below folder with its size and time of last change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> Snapshot(const std::string& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

class InstalledLayoutTest : public SaverTest
{
protected:
    std::string Prefix() const { return Box.Root() + "usr/"; }
    std::string UserData() const { return Box.Home() + ".local/share/lumbra/Lumbra_Data/"; }
};

// Installed by the build's own install rules into a private prefix and run
// through bin/lumbra: the installed data folder is found from the executable,
// only read, and everything written lands in the user's data folder.
TEST_F(InstalledLayoutTest, RunsFromThePrefixReadingTheUsersFilesFirstAndWritingOnlyThere)
{
    const std::string install = "cmake --install \"" + BuildDir() + "\" --prefix \"" + Prefix() + "\" > \"" +
                                Box.Root() + "install.txt\" 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << ReadTestFile(Box.Root() + "install.txt");
    for (const char* file :
         {"libexec/xscreensaver/lumbra", "share/lumbra/Lumbra_Data/Images/terrain.png",
          "share/lumbra/Lumbra_Data/Fonts/Minecraft.fnt", "share/xscreensaver/config/lumbra.xml",
          "share/applications/lumbra.desktop", "share/man/man1/lumbra.1.gz", "share/doc/lumbra/copyright",
          "share/doc/lumbra/changelog.gz", "share/icons/hicolor/scalable/apps/lumbra.svg"})
        EXPECT_TRUE(fs::exists(Prefix() + file)) << file;
    ASSERT_TRUE(fs::is_symlink(Prefix() + "bin/lumbra"));
    EXPECT_FALSE(fs::exists(Prefix() + "share/lumbra/Lumbra_Data/SSConfig.cfg"))
        << "settings of the build folder were installed";

    // The user's settings, read before the installed folder's.
    WriteTestFile(UserData() + "SSConfig.cfg", CubeSettings(Red));
    const auto installed = Snapshot(Prefix());
    Box.Executable = Prefix() + "bin/lumbra";
    Box.Env["LUMBRA_APP_DIR"] = "";
    const std::uint64_t host = X->CreateWindow(0, 0, 640, 480, Green);
    auto saver = Box.Start({"--window-id", std::to_string(host)});
    ASSERT_TRUE(WaitUntil([&] { return CornersAre(Red) || !saver->Running(); }, StartSeconds))
        << saver->Wait(1).Stderr;
    ASSERT_EQ(kill(saver->Pid(), SIGTERM), 0);
    LumbraRun run = saver->Wait(EndSeconds);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;

    EXPECT_TRUE(fs::exists(UserData() + "Images/terrain.stf")) << "the picture cache was not written for the user";
    EXPECT_EQ(Snapshot(Prefix()), installed) << "the installed folder was changed";
}

// One list says what a run writes into the data folder; the package and the
// tests' copies of the build's folder leave out exactly those names.
TEST(RunWrittenData, NamesTheFilesARunWritesAndNoneThatShip)
{
    for (const char* written :
         {"SSConfig.cfg", "Subtitles.txt", "blocktypes.dat", "randomscreens.dat", "backgroundlist.dat",
          "terrainlist.dat", "musiclist.dat", "custommusiclist.dat", "Minecraft_Logo.png", "terrain.stf",
          "Minecraft_Logo_Default.stf", "Stitched", "terrain-0123456789abcdef.stf", "SSConfig.cfg.tmp-Ab12Cd"})
        EXPECT_TRUE(IsRunWrittenData(written)) << written;
    for (const char* shipped : {"SubtitlesDef.txt", "blocktypesDef.dat", "Minecraft_Logo_Default.png", "terrain.png",
                                "pack.png", "ConfigBanner.png", "Menu.png", "Minecraft.fnt", "Images", "Fonts"})
        EXPECT_FALSE(IsRunWrittenData(shipped)) << shipped;
}
} // namespace
