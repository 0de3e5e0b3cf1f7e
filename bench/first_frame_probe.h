#pragma once
// Starting the saver (or any program) in a sandbox of its own and timing it
// until its first frame is on the screen: the frame clears to green, and a
// corner pixel of the screen is polled from our own X connection.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace first_frame
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline Display* XConnection = nullptr;
inline std::string Sandbox;

inline bool CornerIsGreen()
{
    XImage* image = XGetImage(XConnection, DefaultRootWindow(XConnection), 2, 2, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    const unsigned long red = (value >> 16) & 0xff, green = (value >> 8) & 0xff, blue = value & 0xff;
    return red < 16 && green > 240 && blue < 16;
}

// A sandbox like a fresh user's: own home, runtime folder and a copy of the data folder.
inline void MakeSandbox()
{
    char pattern[] = "/tmp/lumbra-bench-XXXXXX";
    Sandbox = std::string(mkdtemp(pattern)) + "/";
    fs::create_directories(Sandbox + "home");
    fs::create_directories(Sandbox + "runtime");
    fs::permissions(Sandbox + "runtime", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(Sandbox + "app");
    fs::copy(std::string(LUMBRA_BUILD_DIR) + "/Lumbra_Data", Sandbox + "app/Lumbra_Data",
             fs::copy_options::recursive);
}

// The saver's settings: the cube over green, and the rest of [Main].
inline void WriteSettings(const std::string& main)
{
    std::ofstream(Sandbox + "app/Lumbra_Data/SSConfig.cfg")
        << "[Main]\nMode=1\nBgColour=65280\nEnableBackground=0\n"
        << main;
}

inline pid_t Spawn(const std::vector<std::string>& command)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("HOME=" + Sandbox + "home");
    env.push_back("XDG_RUNTIME_DIR=" + Sandbox + "runtime");
    env.push_back("LUMBRA_APP_DIR=" + Sandbox + "app");
    env.push_back("LUMBRA_UNATTENDED=1");
    env.push_back("ALSOFT_DRIVERS=null");
    std::vector<char*> envp, argv;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    for (auto& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

// Times command to its first frame once per iteration; beforeEach runs
// untimed ahead of every start.
inline void MeasureFirstFrame(benchmark::State& state, const std::vector<std::string>& command,
                              const std::function<void()>& beforeEach = {})
{
    for (auto _ : state) {
        if (beforeEach)
            beforeEach();
        while (CornerIsGreen())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto start = Clock::now();
        pid_t pid = Spawn(command);
        bool seen = false;
        while (Clock::now() - start < std::chrono::seconds(60)) {
            if (CornerIsGreen()) {
                seen = true;
                break;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                break;
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!seen) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace first_frame
