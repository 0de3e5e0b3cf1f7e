#include "e2e/saver_fixture.h"

#include <filesystem>
#include <regex>

using namespace lumbra;

namespace
{
using ExitLogTest = SaverTest;

// The lines of a log written with CR LF line ends.
std::vector<std::string> LogLines(const std::string& log)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < log.size()) {
        std::size_t end = log.find("\r\n", at);
        if (end == std::string::npos)
            end = log.size();
        lines.push_back(log.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST_F(ExitLogTest, AProblemDuringTheRunIsLoggedAtExitWithTheOpenGLReport)
{
    // The cube asks for the menu background, which is missing: a problem that is
    // reported but does not stop the saver.
    std::filesystem::remove(Box.DataDir() + "Backgrounds/Menu.png");
    Box.WriteSettings(CubeSettings(Red, "", "[Modes]\nMenuBackground[0]=1\n"));
    auto saver = StartShowMode(Red);
    ASSERT_TRUE(saver->Running());
    EXPECT_TRUE(ListFiles(Box.ErrorLogDir()).empty()) << "the log is written only at the end";

    ASSERT_TRUE(X->Xdotool({"click", "1"}));
    LumbraRun run = saver->Wait(EndSeconds);
    ASSERT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    EXPECT_TRUE(Box.ProcessesLeft().empty());

    const std::vector<std::string> files = ListFiles(Box.ErrorLogDir());
    ASSERT_EQ(files.size(), 1u);
    const std::vector<std::string> lines = LogLines(ReadTestFile(Box.ErrorLogDir() + files[0]));
    auto find = [&](const std::string& text, std::size_t from = 0) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(text, 0) == 0)
                return i;
        return lines.size();
    };

    const std::size_t error = find("ErrorText              : Unable to load: <");
    ASSERT_LT(error, lines.size());
    EXPECT_NE(lines[error].find("Backgrounds/Menu.png>"), std::string::npos) << lines[error];
    EXPECT_LT(find("Params                 : /S"), lines.size());

    const std::size_t info = find("OpenGL Info");
    ASSERT_LT(info + 1, lines.size()) << "no OpenGL section";
    EXPECT_EQ(lines[info + 1], std::string(11, '-'));
    for (const char* field : {"Version                : ", "GLSL Version           : ",
                              "Vendor                 : ", "Renderer               : "}) {
        const std::size_t line = find(field, info);
        ASSERT_LT(line, lines.size()) << field;
        EXPECT_GT(lines[line].size(), std::string(field).size()) << "empty " << field;
        EXPECT_EQ(lines[line].find("Unknown"), std::string::npos) << lines[line];
    }

    // Xvfb draws with llvmpipe, which the saver leaves without samples, and says why.
    EXPECT_LT(find("Multisampling          : None (automatic: a software renderer)", info), lines.size());

    const std::size_t extensions = find("OpenGL Extentions", info);
    ASSERT_LT(extensions + 1, lines.size()) << "no extension section";
    EXPECT_EQ(lines[extensions + 1], std::string(17, '-'));
    // One extension per line, up to the blank line or the end.
    const std::regex name("(GL|GLX|WGL)_[A-Za-z0-9]+_[A-Za-z0-9_]+");
    std::size_t count = 0;
    for (std::size_t i = extensions + 2; i < lines.size() && !lines[i].empty(); ++i, ++count)
        EXPECT_TRUE(std::regex_match(lines[i], name)) << "line " << i << ": '" << lines[i] << "'";
    // Every OpenGL driver the saver can run on names far more than a few.
    EXPECT_GT(count, 20u);
}
} // namespace
