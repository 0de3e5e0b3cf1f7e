#include "e2e/lumbra_process.h"

#include "support/test_support.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
extern char** environ;

LumbraSandbox::LumbraSandbox()
{
    std::string pattern = (fs::temp_directory_path() / "lumbra-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a sandbox");
    RootDir = pattern + "/";
    fs::create_directories(Home());
    fs::create_directories(RuntimeDir());
    fs::permissions(RuntimeDir(), fs::perms::owner_all, fs::perm_options::replace);
    // The app folder holds a copy of the built data folder, so a test may change it freely.
    fs::create_directories(AppDir());
    fs::copy(BuildDir() + "/Lumbra_Data", DataDir(), fs::copy_options::recursive);
}

LumbraSandbox::~LumbraSandbox()
{
    std::error_code ec;
    fs::remove_all(RootDir, ec);
}

LumbraRun LumbraSandbox::Run(const std::vector<std::string>& arguments, double timeoutSeconds) const
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    env.erase("XDG_DATA_HOME");
    env["HOME"] = Home();
    env["XDG_RUNTIME_DIR"] = RuntimeDir();
    env["LUMBRA_APP_DIR"] = AppDir();
    env["LUMBRA_UNATTENDED"] = "1";
    // No sound card is needed; the music thread then plays into nothing.
    env["ALSOFT_DRIVERS"] = "null";
    for (const auto& [name, value] : Env)
        env[name] = value;

    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env)
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string exe = BuildDir() + "/lumbra";
    std::vector<std::string> argStrings{exe};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& s : argStrings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    std::string stderrPath = RootDir + "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 2);
            close(fd);
        }
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    LumbraRun run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.TimedOut && WIFEXITED(status))
        run.ExitCode = WEXITSTATUS(status);
    run.Stderr = ReadTestFile(stderrPath);
    return run;
}

std::vector<std::string> ListFiles(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}
