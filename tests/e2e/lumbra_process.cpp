#include "e2e/lumbra_process.h"

#include "built_data_folder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace lumbra {

namespace fs = std::filesystem;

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
    CopyBuiltDataFolder(DataDir());
}

LumbraSandbox::~LumbraSandbox()
{
    std::error_code ec;
    fs::remove_all(RootDir, ec);
}

LumbraChild::LumbraChild(pid_t pid, std::string stderrPath, std::string stdoutPath)
    : ProcessId(pid), StderrPath(std::move(stderrPath)), StdoutPath(std::move(stdoutPath))
{
}

LumbraChild::~LumbraChild()
{
    if (Running()) {
        kill(ProcessId, SIGKILL);
        waitpid(ProcessId, &Status, 0);
    }
}

bool LumbraChild::Running()
{
    if (Ended || ProcessId <= 0)
        return false;
    if (waitpid(ProcessId, &Status, WNOHANG) == ProcessId)
        Ended = true;
    return !Ended;
}

LumbraRun LumbraChild::Wait(double timeoutSeconds)
{
    LumbraRun run;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(ProcessId, SIGKILL);
            waitpid(ProcessId, &Status, 0);
            Ended = true;
            run.TimedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.TimedOut && WIFEXITED(Status))
        run.ExitCode = WEXITSTATUS(Status);
    run.Stderr = ReadTestFile(StderrPath);
    run.Stdout = ReadTestFile(StdoutPath);
    // A sanitizer's report ends the run with a status that a test may expect
    // for its own reasons (a fatal error ends with 1 too), so every report
    // fails the test by itself.
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"})
        if (run.Stderr.find(report) != std::string::npos) {
            ADD_FAILURE() << "the program's sanitizer reported a fault:\n" << run.Stderr;
            break;
        }
    return run;
}

std::string LumbraChild::OutputSoFar() const
{
    return ReadTestFile(StderrPath);
}

LumbraRun LumbraSandbox::Run(const std::vector<std::string>& arguments, double timeoutSeconds) const
{
    return Start(arguments)->Wait(timeoutSeconds);
}

std::map<std::string, std::string> LumbraSandbox::Environment() const
{
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    env.erase("XDG_DATA_HOME");
    env.erase("XDG_STATE_HOME");
    env["HOME"] = Home();
    env["XDG_RUNTIME_DIR"] = RuntimeDir();
    env["LUMBRA_APP_DIR"] = AppDir();
    env["LUMBRA_UNATTENDED"] = "1";
    // No sound card is needed: OpenAL plays into nothing.
    env["ALSOFT_DRIVERS"] = "null";
    // Without a session bus Qt would start one of its own through dbus-launch,
    // which outlives the program and keeps the test waiting for its output.
    if (!env.count("DBUS_SESSION_BUS_ADDRESS"))
        env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:";
    for (const auto& [name, value] : Env)
        env[name] = value;
    for (const std::string& name : Unset)
        env.erase(name);
    // The sanitizer build checks for leaks when the program ends. By then the
    // X display is closed and with it the GL driver unloaded, so 184 bytes that
    // only the driver's own globals hold look leaked, from frames of no module
    // that no suppression can name. Preloaded, the driver stays mapped to the
    // end and holds them still; the sanitizer's runtime then no longer comes
    // first among the libraries, which it accepts when told.
    if (LUMBRA_SANITIZED && *LUMBRA_GL_DRIVER) {
        env["LD_PRELOAD"] =
            env.count("LD_PRELOAD") ? env["LD_PRELOAD"] + ":" + LUMBRA_GL_DRIVER : LUMBRA_GL_DRIVER;
        env["ASAN_OPTIONS"] +=
            env["ASAN_OPTIONS"].empty() ? "verify_asan_link_order=0" : ":verify_asan_link_order=0";
    }
    return env;
}

std::unique_ptr<LumbraChild> LumbraSandbox::Start(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> command{Executable.empty() ? BuildDir() + "/lumbra" : Executable};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return Spawn(command, false);
}

std::unique_ptr<LumbraChild> LumbraSandbox::StartHost(const std::vector<std::string>& command) const
{
    return Spawn(command, true);
}

std::unique_ptr<LumbraChild> LumbraSandbox::Spawn(std::vector<std::string> command, bool ownGroup) const
{
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : Environment())
        envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string exe = command.at(0).find('/') == std::string::npos ? FindProgram(command[0]) : command[0];
    std::vector<char*> argv;
    for (auto& s : command)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    // Each start has its own file, so two runs at once do not mix their output.
    const std::string number = std::to_string(Starts++);
    std::string stderrPath = RootDir + "stderr-" + number + ".txt";
    std::string stdoutPath = RootDir + "stdout-" + number + ".txt";
    pid_t pid = fork();
    if (pid == 0) {
        if (ownGroup)
            setpgid(0, 0);
        for (auto [path, target] : {std::pair{stderrPath.c_str(), 2}, {stdoutPath.c_str(), 1}}) {
            int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, target);
                close(fd);
            }
        }
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return std::make_unique<LumbraChild>(pid, stderrPath, stdoutPath);
}

void LumbraSandbox::WriteSettings(const std::string& text) const
{
    WriteTestFile(DataDir() + "SSConfig.cfg", text);
}

std::vector<pid_t> LumbraSandbox::ProcessesLeft() const
{
    // A process of ours carries the sandbox's app folder in its environment,
    // or at least its home: hosts that pass on only a few variables keep HOME.
    const std::string markers[] = {"LUMBRA_APP_DIR=" + AppDir(), "HOME=" + Home()};
    std::vector<pid_t> left;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string environment = ReadTestFile(entry.path().string() + "/environ");
        std::size_t at = 0;
        while (at < environment.size()) {
            std::size_t end = environment.find('\0', at);
            if (end == std::string::npos)
                end = environment.size();
            const std::string_view variable(environment.data() + at, end - at);
            if (std::find(std::begin(markers), std::end(markers), variable) != std::end(markers)) {
                std::string state = ReadTestFile(entry.path().string() + "/stat");
                // A zombie has ended already; only its parent has not reaped it yet.
                auto paren = state.rfind(')');
                if (paren == std::string::npos || paren + 2 >= state.size() || state[paren + 2] != 'Z')
                    left.push_back(static_cast<pid_t>(std::stoi(name)));
                break;
            }
            at = end + 1;
        }
    }
    return left;
}

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', at), folders.size());
        const std::string candidate = folders.substr(at, end - at) + "/" + name;
        if (end > at && access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return {};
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

} // namespace lumbra
