// Time from process start to the first frame on the screen: "lumbra /s"
// against a bare program that opens a full-screen OpenGL window and
// presents one cleared frame. Both clear to green; the benchmark polls a
// corner pixel of the screen until it turns green, then ends the process
// it started. Started alternately, each several times.
//
// Run under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_first_frame_bench

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

Display* XConnection = nullptr;
std::string Sandbox;

bool CornerIsGreen()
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
void MakeSandbox()
{
    char pattern[] = "/tmp/lumbra-bench-XXXXXX";
    Sandbox = std::string(mkdtemp(pattern)) + "/";
    fs::create_directories(Sandbox + "home");
    fs::create_directories(Sandbox + "runtime");
    fs::permissions(Sandbox + "runtime", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directories(Sandbox + "app");
    fs::copy(std::string(LUMBRA_BUILD_DIR) + "/Lumbra_Data", Sandbox + "app/Lumbra_Data",
             fs::copy_options::recursive);
    std::ofstream(Sandbox + "app/Lumbra_Data/SSConfig.cfg")
        << "[Main]\nMode=1\nBgColour=65280\nEnableBackground=0\nMinecraftDir=" << Sandbox << "nogame/\n";
}

pid_t Spawn(const std::vector<std::string>& command)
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

void MeasureFirstFrame(benchmark::State& state, const std::vector<std::string>& command)
{
    for (auto _ : state) {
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

std::string ExecutableFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

void BM_FirstFrameBareProgram(benchmark::State& state)
{
    MeasureFirstFrame(state, {ExecutableFolder() + "bench_bare_gl_window"});
}

void BM_FirstFrameSaver(benchmark::State& state)
{
    MeasureFirstFrame(state, {std::string(LUMBRA_BUILD_DIR) + "/lumbra", "/s"});
}

BENCHMARK(BM_FirstFrameBareProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameSaver)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameBareProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameSaver)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    XConnection = XOpenDisplay(nullptr);
    if (!XConnection) {
        std::fprintf(stderr, "needs an X display\n");
        return 1;
    }
    MakeSandbox();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    XCloseDisplay(XConnection);
    std::error_code ec;
    fs::remove_all(Sandbox, ec);
    return 0;
}
