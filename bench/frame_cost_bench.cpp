// Cost of one frame of every scene, set up as a fresh installation has it
// (default settings, so the logo over the menu background and the others
// over the clear colour, and a game folder for the creatures), against an
// empty frame (clear and swap only) of the same view, side by side in one
// run: at 1920 x 1080 and 3840 x 2160, each with four samples, without
// samples, and with the saver's own choice for this renderer.
//
// Every measured series covers the same ten seconds of scene time, so each
// run draws the same frames whatever the machine: the logo's whole cycle
// (blocks falling, the wait, the restart) and the falling blocks once their
// pool has filled. LUMBRA_BENCH_FRAMES=n spreads those ten seconds over n
// frames instead of 600 (quicker at 3840 x 2160), LUMBRA_BENCH_ROUNDS=n
// repeats the series (the median is kept), LUMBRA_BENCH_PICTURES=dir keeps
// the view after each case to compare builds. A summary ends the run.
//
// Run under an X server that holds the larger view, e.g.
//   xvfb-run -a -s "-screen 0 3840x2160x24 +extension GLX" build/bench/bench_frame_cost_bench
// A smaller screen measures the sizes that fit on it.

#include "assets/archive_stack.h"
#include "audio/music_thread.h"
#include "engine/app_context.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "engine/scene_table.h"
#include "game_folder.h"
#include "platform/app_paths.h"
#include "platform/random.h"
#include "render/gl_view.h"
#include "render/sample_choice.h"
#include "render/frame_clock.h"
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
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace lumbra;

namespace fs = std::filesystem;

namespace {
// Ten seconds of scene time: more than one whole cycle of the logo.
constexpr int SceneTicksPerSecond = 60;
constexpr int SceneSeconds = 10;

struct SceneCase {
    const char* Name;
    std::uint8_t Mode; // 0: the empty frame
    // Scene time before measuring, in 1/60 s, so a scene that fills up over time is measured full.
    int WarmUpTicks;
};

const SceneCase Cases[] = {
    {"Empty frame", 0, 0},       {"Rotating Cube", 1, 0}, {"Minecraft Logo", 2, 0},
    {"Falling Blocks", 4, 420}, {"Blockfield", 5, 120},   {"Mob Profile", 6, 0},
};

struct ViewSize {
    int Width;
    int Height;
};
const ViewSize Sizes[] = {{1920, 1080}, {3840, 2160}};

const int SampleSettings[] = {4, 0, kAutomaticSamples};

std::string Sandbox;
std::unique_ptr<QWindow> View;
bool EngineRunning = false;
// The process's services, made by main as the saver's entry makes them.
std::unique_ptr<AppContext> Context;
// The engine's run in View, on the context's services.
std::unique_ptr<EngineRun> Run;
std::int64_t Ticks = 0;
int MeasuredFrames = SceneTicksPerSecond * SceneSeconds;
// Scene time of one measured frame, in 1/60 s.
int TicksPerFrame = 1;

// Processor time of the whole process, the renderer's threads included: on a
// busy machine a steadier figure of the work a frame costs than the wall clock.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

struct Outcome {
    std::vector<double> Milliseconds;
    std::vector<double> CpuMilliseconds;
    int Samples = 0;
};
// Time per frame of each round, keyed by ViewKey + "/" + case name.
std::map<std::string, Outcome> Results;

std::string ViewKey(const ViewSize& size, int samples)
{
    const std::string count = samples == kAutomaticSamples ? "automatic" : std::to_string(samples) + " samples";
    return std::to_string(size.Width) + "x" + std::to_string(size.Height) + ", " + count;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void StopEngine()
{
    if (!EngineRunning)
        return;
    Run->view()->makeCurrent();
    stopEngine(*Run, true);
    Context->archives.reset();
    EngineRunning = false;
}

// A fresh start of the saver in show mode with the given mode number.
void StartEngine(std::uint8_t mode, int samples, const ViewSize& size)
{
    StopEngine();
    Context->archives = std::make_unique<ArchiveStack>(executableFolder() + "Lumbra_Data/Images/");
    resetSettings(Context->settings);
    loadSettings(Context->settings, Context->textureSwitches, allSceneOptions());
    Context->settings.mode = mode == 0 ? 1 : mode;
    Context->settings.minecraftDir = Sandbox + "game/";
    Context->settings.soundEffects = false;
    Context->settings.music = false;
    seedRandom(20261216);
    // Scene time advances by a fixed step per frame, however long the frame takes.
    Ticks = 0;
    Context->frameClock->setClock(TimerSource{[] { return Ticks += TicksPerFrame; }, SceneTicksPerSecond});
    Context->settings.samples = samples;
    if (View->size() != QSize(size.Width, size.Height)) {
        // A window resized on the server may draw its next frames at the old
        // size; made again at the new one, the engine's start-up creates it so.
        View->destroy();
        View->setGeometry(0, 0, size.Width, size.Height);
    }
    startEngine(*Run, View.get(), size.Width, size.Height, 2, true);
    View->show();
    QGuiApplication::processEvents();
    EngineRunning = Run->view() && Run->view()->initialised();
    if (EngineRunning)
        Run->view()->resize(size.Width, size.Height);
}

// With LUMBRA_BENCH_PICTURES naming a folder, the view after the last
// measured frame goes there as a PNG: the frames are the same in every run,
// so two builds can be compared picture by picture.
void SavePicture(const std::string& key, const ViewSize& size)
{
    const char* folder = std::getenv("LUMBRA_BENCH_PICTURES");
    if (!folder || !*folder)
        return;
    std::string name = key;
    for (char& c : name)
        if (c == '/' || c == ' ' || c == ',')
            c = '_';
    QGuiApplication::primaryScreen()
        ->grabWindow(0, 0, 0, size.Width, size.Height)
        .save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

void MeasureFrames(benchmark::State& state, const SceneCase& scene, int samplesAsked, const ViewSize& size,
                   const std::string& key)
{
    StartEngine(scene.Mode, samplesAsked, size);
    if (!EngineRunning) {
        state.SkipWithError("no OpenGL view");
        return;
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    state.counters["samples"] = samples;
    auto frame = [&scene] {
        if (scene.Mode == 0) {
            Run->view()->clear();
            Run->view()->swapBuffers();
        } else {
            drawFrame(*Run);
        }
    };
    // The warm-up runs at one tick a frame, whatever the measured step.
    const int measuredStep = TicksPerFrame;
    TicksPerFrame = 1;
    for (int i = 0; i < scene.WarmUpTicks; ++i)
        frame();
    TicksPerFrame = measuredStep;
    const auto start = std::chrono::steady_clock::now();
    const double startCpu = ProcessCpuSeconds();
    for (auto _ : state)
        frame();
    glFinish();
    const double frames = static_cast<double>(state.iterations());
    const double perFrame =
        1000.0 * std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
    const double cpuPerFrame = 1000.0 * (ProcessCpuSeconds() - startCpu) / frames;
    state.counters["process_cpu_ms"] = cpuPerFrame;
    SavePicture(key, size);
    Outcome& result = Results[key];
    result.Milliseconds.push_back(perFrame);
    result.CpuMilliseconds.push_back(cpuPerFrame);
    result.Samples = samples;
}

bool FitsOnScreen(const ViewSize& size)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return size.Width <= screen.width() && size.Height <= screen.height();
}

void RegisterCases(int repetitions)
{
    for (const ViewSize& size : Sizes) {
        if (!FitsOnScreen(size)) {
            std::printf("%d x %d is larger than the screen: not measured\n", size.Width, size.Height);
            continue;
        }
        for (int samples : SampleSettings) {
            const std::string view = ViewKey(size, samples);
            for (int r = 0; r < repetitions; ++r) {
                // The empty frame before and after the scenes keeps a drift of the machine's load visible.
                std::vector<const SceneCase*> order;
                for (const SceneCase& scene : Cases)
                    order.push_back(&scene);
                order.push_back(&Cases[0]);
                for (const SceneCase* scene : order) {
                    const std::string key = view + "/" + scene->Name;
                    benchmark::RegisterBenchmark(key.c_str(),
                                                 [scene, samples, size, key](benchmark::State& state) {
                                                     MeasureFrames(state, *scene, samples, size, key);
                                                 })
                        ->Iterations(MeasuredFrames)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
                }
            }
        }
    }
}

void PrintSummary()
{
    std::printf("\nMedian time per frame (wall clock, and processor time of the whole process),\n"
                "each against the empty frame of the same view; frames per second by the wall clock:\n");
    for (const ViewSize& size : Sizes) {
        for (int samples : SampleSettings) {
            const std::string view = ViewKey(size, samples);
            const auto empty = Results.find(view + "/" + Cases[0].Name);
            if (empty == Results.end())
                continue;
            const double emptyMs = Median(empty->second.Milliseconds);
            const double emptyCpu = Median(empty->second.CpuMilliseconds);
            std::printf("%s (%d granted):\n", view.c_str(), empty->second.Samples);
            for (const SceneCase& scene : Cases) {
                const auto found = Results.find(view + "/" + scene.Name);
                if (found == Results.end())
                    continue;
                const double ms = Median(found->second.Milliseconds);
                const double cpu = Median(found->second.CpuMilliseconds);
                std::printf("  %-16s %8.2f ms %5.2fx %6.1f fps    processor %8.2f ms %5.2fx\n", scene.Name, ms,
                            ms / emptyMs, 1000.0 / ms, cpu, cpu / emptyCpu);
            }
        }
    }
}

// A sandbox like a fresh user's: own home and data folder copy, and a synthetic game folder.
bool MakeSandbox()
{
    Sandbox = MakeBenchSandbox("frame-bench");
    return !Sandbox.empty();
}

int PositiveFromEnvironment(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text ? std::max(1, std::atoi(text)) : fallback;
}
} // namespace

int main(int argc, char** argv)
{
    if (!MakeSandbox()) {
        std::fprintf(stderr, "cannot make the sandbox\n");
        return 1;
    }
    const int frames = PositiveFromEnvironment("LUMBRA_BENCH_FRAMES", MeasuredFrames);
    TicksPerFrame = std::max(1, MeasuredFrames / frames);
    MeasuredFrames = SceneTicksPerSecond * SceneSeconds / TicksPerFrame;
    {
        QGuiApplication application(argc, argv);
        // As the saver's entry does: the music thread sleeps between its passes.
        Context = std::make_unique<AppContext>();
        Context->music->musicPause().busyWait = false;
        Run = std::make_unique<EngineRun>(*Context, true);
        View = std::make_unique<QWindow>();
        View->setSurfaceType(QSurface::OpenGLSurface);
        View->setFlags(Qt::Window | Qt::FramelessWindowHint);
        View->setGeometry(0, 0, Sizes[0].Width, Sizes[0].Height);
        View->create();

        benchmark::Initialize(&argc, argv);
        RegisterCases(PositiveFromEnvironment("LUMBRA_BENCH_ROUNDS", 1));
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        PrintSummary();

        StopEngine();
        Run.reset();
        View.reset();
        Context.reset();
    }
    std::error_code ec;
    fs::remove_all(Sandbox, ec);
    return 0;
}
