/*
 * Runs a probe executable twice in one sandbox, once for each kind of failure, and checks what the
 * run leaves behind: exit status 1, a single error log and one notice on standard error. The game
 * folder, the sound configuration and the settings are written once and serve both runs. The error
 * logs are removed before each run, so the log that is counted and read afterwards belongs to that
 * run alone.
 */
#include "e2e/saver_fixture.h"

#include "game_folder.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace lumbra;

namespace
{
using FatalErrorTest = SaverTest;

TEST_F(FatalErrorTest, AFailureInsideAFrameEndsTheRunWithStatusOneAndTheWholeLog)
{
    struct Case {
        const char* Kind;
        const char* Message;
    };
    const std::vector<Case> cases = {
        {"fatal", "Forced failure inside a frame"},
        {"exception", "Forced exception inside a frame"},
    };
    Box.Executable = BuildDir() + "/tests/e2e/lumbra_fatal_probe";
    // A game with songs, played into a wave file: the music thread is busy when the frame fails.
    const std::string game = Box.Root() + "game/";
    GameFolderOptions options;
    options.MusicSeconds = 8;
    ASSERT_TRUE(MakeGameFolder(game, options));
    WriteTestFile(Box.Root() + "alsoft.conf", "[general]\ndrivers=wave\n[wave]\nfile=" + Box.Root() + "played.wav\n");
    // Entries of Env are laid over the sandbox's defaults, which would otherwise choose the null
    // driver.
    Box.Env["ALSOFT_DRIVERS"] = "wave";
    Box.Env["ALSOFT_CONF"] = Box.Root() + "alsoft.conf";
    Box.WriteSettings("[Main]\nMode=1\nEnableBackground=0\nMinecraftDir=" + game +
                      "\n[General]\nSoundEffects=1\nMusic=1\nMusicVolume=100\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        for (const std::string& file : ListFiles(Box.ErrorLogDir()))
            std::filesystem::remove(Box.ErrorLogDir() + file);
        Box.Env["LUMBRA_PROBE_FAILURE"] = c.Kind;
        const LumbraRun run = Box.Run({"/s"}, StartSeconds);
        // A run that timed out was killed, so its exit status and output would say nothing about
        // the failure.
        ASSERT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 1) << run.Stderr;
        const std::vector<std::string> files = ListFiles(Box.ErrorLogDir());
        ASSERT_EQ(files.size(), 1u);
        // The unattended message box, once, after the run unwound, naming the log it wrote.
        const std::string notice = std::string("Error: ") + c.Message + "    The error log was written to  " +
                                   Box.ErrorLogDir() + files[0] + "\n";
        EXPECT_NE(run.Stderr.find(notice), std::string::npos) << run.Stderr;
        // The notice has to begin at the last "Error: " in the output, so a second box after it
        // would fail here.
        EXPECT_EQ(run.Stderr.find(notice), run.Stderr.rfind("Error: ")) << run.Stderr;
        // The GNU C++ runtime prints "terminate called" when an exception is caught by nobody.
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called"})
            EXPECT_EQ(run.Stderr.find(report), std::string::npos) << run.Stderr;
        EXPECT_TRUE(Box.ProcessesLeft().empty());

        const std::string log = ReadTestFile(Box.ErrorLogDir() + files[0]);
        // The line end belongs to the text sought, so a message with anything appended does not
        // match.
        EXPECT_NE(log.find(std::string("ErrorText              : ") + c.Message + "\r\n"), std::string::npos)
            << log;
        // Complete: the driver's section and the machine's report follow the messages.
        EXPECT_NE(log.find("OpenGL Info\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("Hardware Info\r\n"), std::string::npos) << log;
    }
}
} // namespace
