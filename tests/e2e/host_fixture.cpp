/*
 * Starts host programs in groups of their own and clears away what they leave behind. The fixture
 * owns each host until TearDown, and since the list holds pointers, a reference from StartHost
 * stays valid when more hosts are added.
 */
#include "e2e/host_fixture.h"

#include "game_folder.h"

#include <csignal>
#include <filesystem>
#include <thread>

namespace lumbra {

namespace fs = std::filesystem;

void HostTest::TearDown()
{
    // A negative id signals the host's whole process group, so children that stayed in it end too.
    for (auto& host : Hosts)
        if (host->Running())
            kill(-host->Pid(), SIGKILL);
    // What the hosts started in groups of their own (savers, bus services).
    WaitUntil(
        [&] {
            // Listed anew on each pass, since a process may start another before it is killed.
            const std::vector<pid_t> left = Box.ProcessesLeft();
            for (pid_t pid : left)
                kill(pid, SIGKILL);
            return left.empty();
        },
        10);
    // A killed host remains a zombie until Wait reaps it; ProcessesLeft skips zombies, so the loop
    // above does not wait for these.
    for (auto& host : Hosts)
        host->Wait(5);
    Hosts.clear();
}

LumbraChild& HostTest::StartHost(const std::vector<std::string>& command)
{
    Hosts.push_back(Box.StartHost(command));
    return *Hosts.back();
}

LumbraRun HostTest::RunCommand(const std::vector<std::string>& command, double timeoutSeconds)
{
    return StartHost(command).Wait(timeoutSeconds);
}

std::vector<pid_t> HostTest::RunningSavers() const
{
    std::vector<pid_t> savers;
    for (pid_t pid : Box.ProcessesLeft())
        if (ReadTestFile("/proc/" + std::to_string(pid) + "/comm") == "lumbra\n")
            savers.push_back(pid);
    return savers;
}

void HostTest::UseStoneCube(const std::string& settingsFile)
{
    const std::string game = Box.Root() + "game/";
    GameFolderOptions options;
    options.Music = false;
    ASSERT_TRUE(MakeGameFolder(game, options));
    // Type 2 is stone, tile (1, 0) on every side.
    WriteTestFile(settingsFile.empty() ? Box.DataDir() + "SSConfig.cfg" : settingsFile,
                  "[Main]\nMode=1\nMode1BlockType=2\nBgColour=" + std::to_string(ColourValue(Red)) +
                      "\nEnableBackground=0\nMinecraftDir=" + game + "\n[General]\nMusic=0\n");
}

bool HostTest::StoneCubeShows()
{
    const Rgba stone = GameTileColour(1, 0);
    // Red corners alone would also show with no cube drawn, so the centre is checked as well.
    return CornersAre(Red) && IsShadeOf(X->Pixel(X->Width() / 2, X->Height() / 2), {stone.R, stone.G, stone.B});
}

void HostTest::WriteScript(const std::string& path, const std::string& body) const
{
    WriteTestFile(path, "#!/bin/sh\n" + body);
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

} // namespace lumbra
