/*
 * Checks the child process that draws a scene, from start to end. Each test starts a SceneProcess
 * on a shell script, or on a path that does not exist, and watches it through running(). The
 * script writes its arguments, sound setting and open files into the temporary folder, and the
 * test waits for the last of these before reading them. The process then ends through finish,
 * which takes a deadline.
 */
#include "host/scene_process.h"

#include "support/test_application.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace lumbra;

namespace {
using Clock = std::chrono::steady_clock;

// A file descriptor of ours without close-on-exec, as some libraries leave theirs.
constexpr int OpenFileNumber = 77;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Polls for up to 20 seconds, and looks once more at the end so that a file arriving late still
// counts.
bool WaitForFile(const std::string& path)
{
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(path) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return std::filesystem::exists(path);
}

class SceneProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EnsureApplication<QCoreApplication>())
            GTEST_SKIP() << "needs an X display";
    }

    // A shell script standing in for our program; it notes what it got, then runs body.
    QString Script(const std::string& body)
    {
        const std::string path = Dir / "scene.sh";
        // The list of open files is written under another name and then moved, so once files
        // exists it is complete, and so are the two notes written before it.
        std::ofstream(path) << "#!/bin/sh\n"
                            << "echo \"$@\" > " << (Dir / "arguments") << "\n"
                            << "echo \"$ALSOFT_DRIVERS\" > " << (Dir / "sound") << "\n"
                            << "ls /proc/$$/fd > " << (Dir / "files.tmp") << "\n"
                            << "mv " << (Dir / "files.tmp") << " " << (Dir / "files") << "\n"
                            << body << "\n";
        // The stream above closed at the end of its statement. A script still open for writing
        // could fail to start.
        chmod(path.c_str(), 0700);
        return QString::fromStdString(path);
    }

    TempDir Dir;
};

TEST_F(SceneProcessTest, GetsTheWindowAndNoMusicKeepsNoneOfOurFilesAndEndsWhenAsked)
{
    const int file = open((Dir / "ours").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    // A descriptor made by dup2 has no close-on-exec flag, so a child inherits it unless it is
    // closed on purpose.
    ASSERT_EQ(dup2(file, OpenFileNumber), OpenFileNumber);
    close(file);

    // With exec, sleep takes the shell's place, so the request to end reaches it directly. Its 30
    // seconds are longer than the 10 allowed below, so running out by itself cannot pass the test.
    SceneProcess scene(Script("exec sleep 30"), 4242, "RIGHT");
    close(OpenFileNumber);
    ASSERT_TRUE(scene.running());
    ASSERT_TRUE(WaitForFile(Dir / "files"));
    EXPECT_EQ(ReadAll(Dir / "arguments"), "--window-id 4242 --no-music\n");
    // The null driver of OpenAL Soft plays nothing.
    EXPECT_EQ(ReadAll(Dir / "sound"), "null\n");
    std::istringstream files(ReadAll(Dir / "files"));
    for (std::string number; files >> number;)
        EXPECT_NE(number, std::to_string(OpenFileNumber)) << "our open file went to the scene's process";

    const auto start = Clock::now();
    scene.finish(start + std::chrono::seconds(20));
    EXPECT_FALSE(scene.running());
    // Asked to end, it ended by itself: the deadline was not waited for.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

TEST_F(SceneProcessTest, OneThatDoesNotEndWhenAskedIsKilledAtTheDeadline)
{
    // An empty trap makes the shell ignore SIGTERM, so only a kill can end this loop.
    SceneProcess scene(Script("trap '' TERM\nwhile :; do sleep 0.1; done"), 1, "RIGHT");
    ASSERT_TRUE(WaitForFile(Dir / "files"));
    scene.requestEnd();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(scene.running()) << "the script did not ignore the request";
    scene.finish(Clock::now() + std::chrono::milliseconds(200));
    EXPECT_FALSE(scene.running());
}

TEST_F(SceneProcessTest, AProgramThatCannotStartIsNoRunningScene)
{
    // Nothing was created at this path, so the start fails. finish must cope with that as well.
    SceneProcess scene(QString::fromStdString(Dir / "missing"), 1, "RIGHT");
    EXPECT_FALSE(scene.running());
    scene.finish(Clock::now());
    EXPECT_FALSE(scene.running());
}
} // namespace
