#pragma once
#include "e2e/saver_fixture.h"

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lumbra {

// Tests of the saver under a real host program: a screen locker, a desktop's
// screensaver daemon. Hosts start the saver in process groups of their own,
// so the teardown cannot rely on one group: everything started here carries
// the sandbox's app folder in its environment, and whatever of it still runs
// at the end is killed by its id, whatever the outcome of the test.
class HostTest : public SaverTest
{
protected:
    void TearDown() override;

    // Starts a program (a name is looked for in PATH) in its own process
    // group with the sandbox's environment; it is ended at teardown.
    LumbraChild& StartHost(const std::vector<std::string>& command);
    // Runs a program to its end (at most timeoutSeconds).
    LumbraRun RunCommand(const std::vector<std::string>& command, double timeoutSeconds = 20);

    // The sandbox's running saver processes, whoever started them.
    std::vector<pid_t> RunningSavers() const;

    // The cube scene over a red clear colour, its block a stone of a
    // synthetic game folder, without music; the settings go to settingsFile,
    // or when it is empty to the sandbox's app folder.
    void UseStoneCube(const std::string& settingsFile = "");
    // The stone cube is on the screen: red corners, a shade of the game
    // folder's stone tile at the centre.
    bool StoneCubeShows();

    // Writes an executable shell script.
    void WriteScript(const std::string& path, const std::string& body) const;

private:
    std::vector<std::unique_ptr<LumbraChild>> Hosts;
};

} // namespace lumbra
