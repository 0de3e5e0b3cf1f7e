// Time from process start to the first frame on the screen: "lumbra /s"
// against a bare program that opens a full-screen OpenGL window and
// presents one cleared frame. Both clear to green; the benchmark polls a
// corner pixel of the screen until it turns green, reads the program's
// resident memory half a second later, then ends the process it started.
// Started alternately, each several times: the saver with the samples it
// chooses for the renderer against the bare program without samples, and
// both with four.
//
// Run under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_first_frame_bench

#include "first_frame_probe.h"

#include <cstdio>
#include <string>

using namespace lumbra;

namespace {
using namespace first_frame;

std::string ExecutableFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

void BareProgram(benchmark::State& state, int samples)
{
    MeasureFirstFrame(state, {ExecutableFolder() + "bench_bare_gl_window", "--samples", std::to_string(samples)});
}

// samples: the saver's Samples setting (-1 lets it choose).
void Saver(benchmark::State& state, int samples)
{
    WriteSettings("MinecraftDir=" + Sandbox + "nogame/\n[General]\nSamples=" + std::to_string(samples) + "\n");
    MeasureFirstFrame(state, {std::string(LUMBRA_BUILD_DIR) + "/lumbra", "/s"});
}

void BM_FirstFrameBareProgram(benchmark::State& state) { BareProgram(state, 0); }
void BM_FirstFrameSaver(benchmark::State& state) { Saver(state, -1); }
void BM_FirstFrameBareProgramFourSamples(benchmark::State& state) { BareProgram(state, 4); }
void BM_FirstFrameSaverFourSamples(benchmark::State& state) { Saver(state, 4); }

BENCHMARK(BM_FirstFrameBareProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameSaver)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameBareProgramFourSamples)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameSaverFourSamples)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameBareProgram)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameSaver)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameBareProgramFourSamples)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameSaverFourSamples)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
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
    std::filesystem::remove_all(Sandbox, ec);
    return 0;
}
