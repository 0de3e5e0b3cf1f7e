// Cost of one Rotating Cube frame against an empty frame (clear and swap
// only) in the same 1920 x 1080 window and context, side by side in one run.
//
// Run under an X server of that size, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_frame_cost_bench

#include "assets/zip_file_system.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "host/process_singletons.h"
#include "platform/app_paths.h"
#include "render/ogl_helper.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr int ViewWidth = 1920;
constexpr int ViewHeight = 1080;

void BM_EmptyFrame(benchmark::State& state)
{
    for (auto _ : state) {
        OGLHelper->Clear();
        OGLHelper->SwapBuffers();
    }
}

void BM_RotatingCubeFrame(benchmark::State& state)
{
    for (auto _ : state)
        DrawFrame();
}

// Alternating the two keeps a drift of the machine's load from favouring one.
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RotatingCubeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RotatingCubeFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // The data folder of the build (pictures, fonts, block types) stands in for the installed one.
    setenv("LUMBRA_APP_DIR", LUMBRA_BUILD_DIR, 0);
    QGuiApplication application(argc, argv);
    CreateProcessSingletons();
    ZipFileSystem = new TMC_ZIPFileSystem(ExecutableFolder() + "Lumbra_Data/Images/");
    LoadSettings();
    // The cube of the data folder's stone over a flat colour, without music or game folder.
    SaverSettings.Mode = 1;
    SaverSettings.Mode1BlockType = 2;
    SaverSettings.EnableBackground = false;
    SaverSettings.BgColour = 0x202020;
    SaverSettings.SoundEffects = false;
    SaverSettings.Music = false;
    SaverSettings.MinecraftDir = "/nonexistent/";

    auto window = std::make_unique<QWindow>();
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setGeometry(0, 0, ViewWidth, ViewHeight);
    window->create();
    SSSetup(window.get(), ViewWidth, ViewHeight, 2, true);
    window->show();
    if (!OGLHelper || !OGLHelper->Initialised) {
        std::fprintf(stderr, "no OpenGL view\n");
        return 1;
    }
    OGLHelper->Resize(ViewWidth, ViewHeight);
    QGuiApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    EngineShutdown(true);
    delete OGLHelper;
    OGLHelper = nullptr;
    window.reset();
    delete ZipFileSystem;
    ZipFileSystem = nullptr;
    FreeProcessSingletons();
    return 0;
}
