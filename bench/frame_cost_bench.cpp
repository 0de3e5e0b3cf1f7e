// Cost of one frame of every scene, set up as a fresh installation has it
// (default settings, so the logo over the menu background and the others
// over the clear colour, and a game folder for the creatures), against an
// empty frame (clear and swap only) in the same 1920 x 1080 window, side by
// side in one run, with a four-sample view and with a plain one.
//
// Every frame advances the scene by exactly 1/60 second, so each run draws
// the same frames whatever the machine: the logo's whole cycle (blocks
// falling, the wait, the restart) and the falling blocks once their pool
// has filled (LUMBRA_BENCH_ROUNDS repeats the whole series). A summary of each scene against its empty frame ends the run.
//
// Run under an X server of that size, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_frame_cost_bench

#include "assets/zip_file_system.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "game_folder.h"
#include "host/process_singletons.h"
#include "platform/app_paths.h"
#include "platform/random.h"
#include "render/ogl_helper.h"
#include "render/soft_timer.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <GL/gl.h>

#include "bench_sandbox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;
// Ten seconds of scene time: more than one whole cycle of the logo.
constexpr int MeasuredFrames = 600;

struct TSceneCase {
    const char* Name;
    std::uint8_t Mode; // 0: the empty frame
    // Frames drawn before measuring, so a scene that fills up over time is measured full.
    int WarmUpFrames;
};

const TSceneCase Cases[] = {
    {"Empty frame", 0, 0},       {"Rotating Cube", 1, 0}, {"Minecraft Logo", 2, 0},
    {"Falling Blocks", 4, 420}, {"Blockfield", 5, 120},   {"Mob Profile", 6, 0},
};

std::string Sandbox;
std::unique_ptr<QWindow> View;
bool EngineRunning = false;
std::int64_t Ticks = 0;

// Processor time of the whole process, the renderer's threads included: on a
// busy machine a steadier figure of the work a frame costs than the wall clock.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct TResult {
    double Milliseconds = 0;
    double CpuMilliseconds = 0;
    int Samples = 0;
};
// Best time per frame of each case and view, keyed "view/case".
std::map<std::string, TResult> Results;

void StopEngine()
{
    if (!EngineRunning)
        return;
    OGLHelper->MakeCurrent();
    EngineShutdown(true);
    delete ZipFileSystem;
    ZipFileSystem = nullptr;
    EngineRunning = false;
}

// A fresh start of the saver in show mode with the given mode number.
void StartEngine(std::uint8_t mode, bool multisample)
{
    StopEngine();
    ZipFileSystem = new TMC_ZIPFileSystem(ExecutableFolder() + "Lumbra_Data/Images/");
    ResetSettings();
    LoadSettings();
    SaverSettings.Mode = mode == 0 ? 1 : mode;
    SaverSettings.MinecraftDir = Sandbox + "game/";
    SaverSettings.SoundEffects = false;
    SaverSettings.Music = false;
    RandSeed(20261216);
    // One frame is 1/60 second of scene time, however long it takes to draw.
    GlobalTimer->SetClock(TTimerClock{[] { return ++Ticks; }, 60});
    SSSetup(View.get(), ViewWidth, ViewHeight, 2, true, multisample);
    View->show();
    QGuiApplication::processEvents();
    EngineRunning = OGLHelper && OGLHelper->Initialised;
    if (EngineRunning)
        OGLHelper->Resize(ViewWidth, ViewHeight);
}

// With LUMBRA_BENCH_PICTURES naming a folder, the screen after the last
// measured frame goes there as a PNG: the frames are the same in every run,
// so two builds can be compared picture by picture.
void SavePicture(const std::string& key)
{
    const char* folder = std::getenv("LUMBRA_BENCH_PICTURES");
    if (!folder || !*folder)
        return;
    std::string name = key;
    for (char& c : name)
        if (c == '/' || c == ' ')
            c = '_';
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

void MeasureFrames(benchmark::State& state, const TSceneCase& scene, bool multisample, const std::string& key)
{
    StartEngine(scene.Mode, multisample);
    if (!EngineRunning) {
        state.SkipWithError("no OpenGL view");
        return;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    state.counters["samples"] = samples;
    auto frame = [&scene] {
        if (scene.Mode == 0) {
            OGLHelper->Clear();
            OGLHelper->SwapBuffers();
        } else {
            DrawFrame();
        }
    };
    for (int i = 0; i < scene.WarmUpFrames; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = ProcessCpuSeconds();
    for (auto _ : state)
        frame();
    const double frames = static_cast<double>(state.iterations());
    const double perFrame =
        1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    const double cpuPerFrame = 1000.0 * (ProcessCpuSeconds() - startCpu) / frames;
    state.counters["process_cpu_ms"] = cpuPerFrame;
    SavePicture(key);
    TResult& best = Results[key];
    if (best.Milliseconds == 0 || perFrame < best.Milliseconds)
        best.Milliseconds = perFrame;
    if (best.CpuMilliseconds == 0 || cpuPerFrame < best.CpuMilliseconds)
        best.CpuMilliseconds = cpuPerFrame;
    best.Samples = samples;
}

void RegisterCases(int repetitions)
{
    for (bool multisample : {true, false}) {
        const std::string view = multisample ? "4 samples asked" : "no samples";
        for (int r = 0; r < repetitions; ++r) {
            // The empty frame before and after the scenes keeps a drift of the machine's load visible.
            std::vector<const TSceneCase*> order;
            for (const TSceneCase& scene : Cases)
                order.push_back(&scene);
            order.push_back(&Cases[0]);
            for (const TSceneCase* scene : order) {
                const std::string key = view + "/" + scene->Name;
                benchmark::RegisterBenchmark(key.c_str(),
                                             [scene, multisample, key](benchmark::State& state) {
                                                 MeasureFrames(state, *scene, multisample, key);
                                             })
                    ->Iterations(MeasuredFrames)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            }
        }
    }
}

void PrintSummary()
{
    std::printf("\nBest time per frame at %d x %d (wall clock, and processor time of the whole process),\n"
                "each against the empty frame of the same view:\n",
                ViewWidth, ViewHeight);
    for (const char* view : {"4 samples asked", "no samples"}) {
        const auto empty = Results.find(std::string(view) + "/" + Cases[0].Name);
        if (empty == Results.end())
            continue;
        std::printf("%s (%d granted):\n", view, empty->second.Samples);
        for (const TSceneCase& scene : Cases) {
            const auto found = Results.find(std::string(view) + "/" + scene.Name);
            if (found == Results.end())
                continue;
            std::printf("  %-16s %7.2f ms  %5.2fx    processor %7.2f ms  %5.2fx\n", scene.Name,
                        found->second.Milliseconds, found->second.Milliseconds / empty->second.Milliseconds,
                        found->second.CpuMilliseconds,
                        found->second.CpuMilliseconds / empty->second.CpuMilliseconds);
        }
    }
}

// A sandbox like a fresh user's: own home and data folder copy, and a synthetic game folder.
bool MakeSandbox()
{
    Sandbox = MakeBenchSandbox("frame-bench");
    return !Sandbox.empty();
}
} // namespace

int main(int argc, char** argv)
{
    if (!MakeSandbox()) {
        std::fprintf(stderr, "cannot make the sandbox\n");
        return 1;
    }
    int result = 0;
    {
        QGuiApplication application(argc, argv);
        CreateProcessSingletons();
        View = std::make_unique<QWindow>();
        View->setSurfaceType(QSurface::OpenGLSurface);
        View->setFlags(Qt::Window | Qt::FramelessWindowHint);
        View->setGeometry(0, 0, ViewWidth, ViewHeight);
        View->create();

        benchmark::Initialize(&argc, argv);
        const char* repeat = std::getenv("LUMBRA_BENCH_ROUNDS");
        RegisterCases(repeat ? std::max(1, std::atoi(repeat)) : 1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        PrintSummary();

        StopEngine();
        delete OGLHelper;
        OGLHelper = nullptr;
        View.reset();
        FreeProcessSingletons();
    }
    std::error_code ec;
    fs::remove_all(Sandbox, ec);
    return result;
}
