#pragma once
// Starting the saver (or any program) in a sandbox of its own and timing it
// until its first frame is on the screen: the frame clears to green, and a
// corner pixel of the screen is polled from our own X connection.

#include "built_data_folder.h"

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

namespace lumbra {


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
    CopyBuiltDataFolder(Sandbox + "app/Lumbra_Data");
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

// A field of /proc/<pid>/status in kilobytes ("VmRSS", "VmHWM"), or 0.
inline double StatusKilobytes(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atof(line.c_str() + field.size() + 1);
    return 0;
}

// Times command to its first frame once per iteration; beforeEach runs
// untimed ahead of every start. Half a second after the first frame, the
// program's resident memory and its peak are read (counters resident_mb and
// peak_resident_mb, averaged over the starts).
inline void MeasureFirstFrame(benchmark::State& state, const std::vector<std::string>& command,
                              const std::function<void()>& beforeEach = {})
{
    double residentKb = 0, peakKb = 0;
    int measured = 0;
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
        if (pid > 0 && seen) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            residentKb += StatusKilobytes(pid, "VmRSS");
            peakKb += StatusKilobytes(pid, "VmHWM");
            ++measured;
            state.ResumeTiming();
        }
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
    if (measured > 0) {
        state.counters["resident_mb"] = residentKb / 1024 / measured;
        state.counters["peak_resident_mb"] = peakKb / 1024 / measured;
    }
}

} // namespace first_frame

} // namespace lumbra
