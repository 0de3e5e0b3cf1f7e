// Start-up with today's game folder against the old layout's: the time from
// process start to the first frame of "lumbra /s" (the cube) with
//   - the old layout ("bin/minecraft.jar" with its terrain picture),
//   - today's layout on a first start (the terrain stitched from the block
//     pictures; the stitched cache is removed before every start),
//   - today's layout on later starts (the stitched terrain read from the cache);
// and, inside this process, the terrain picture alone (loadTerrainPicture)
// for the same three cases. Game folders are generated (tools/gamefolder).
//
// Run under an X server, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" build/bench/bench_game_install_start_bench

// Qt's headers before the probe's X11 ones, whose macros clash with Qt's names.
#include <QImage>

#include "first_frame_probe.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/stitched_terrain.h"
#include "assets/archive_stack.h"
#include "game_folder.h"
#include "modern_install.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>

using namespace lumbra;

namespace
{
using namespace first_frame;

std::string OldGame()
{
    return Sandbox + "oldgame/";
}

std::string ModernGame()
{
    return Sandbox + "moderngame/";
}

std::string StitchedCache()
{
    return Sandbox + "app/Lumbra_Data/Images/Stitched/";
}

void RemoveStitchedCache()
{
    std::error_code ec;
    fs::remove_all(StitchedCache(), ec);
}

const std::vector<std::string> Saver = {std::string(LUMBRA_BUILD_DIR) + "/lumbra", "/s"};

void BM_StartOldLayout(benchmark::State& state)
{
    WriteSettings("MinecraftDir=" + OldGame() + "\n");
    MeasureFirstFrame(state, Saver);
}

void BM_StartModernFirst(benchmark::State& state)
{
    WriteSettings("MinecraftDir=" + ModernGame() + "\n");
    MeasureFirstFrame(state, Saver, RemoveStitchedCache);
}

void BM_StartModernCached(benchmark::State& state)
{
    WriteSettings("MinecraftDir=" + ModernGame() + "\n");
    MeasureFirstFrame(state, Saver);
}

// The terrain picture alone, as the start makes it, for one game folder.
void MeasureTerrainPicture(benchmark::State& state, const std::string& game, bool keepCache)
{
    ArchiveStack zips(Sandbox + "app/Lumbra_Data/Images/");
    Settings settings;
    settings.minecraftDir = game;
    mountGameFiles(zips, settings);
    for (auto _ : state) {
        if (!keepCache) {
            state.PauseTiming();
            RemoveStitchedCache();
            state.ResumeTiming();
        }
        const QImage terrain = loadTerrainPicture(&zips);
        if (terrain.isNull()) {
            state.SkipWithError("no terrain picture");
            break;
        }
    }
}

void BM_TerrainOldLayout(benchmark::State& state)
{
    MeasureTerrainPicture(state, OldGame(), true);
}

void BM_TerrainModernStitched(benchmark::State& state)
{
    MeasureTerrainPicture(state, ModernGame(), false);
}

void BM_TerrainModernCached(benchmark::State& state)
{
    MeasureTerrainPicture(state, ModernGame(), true);
}

BENCHMARK(BM_TerrainOldLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerrainModernStitched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerrainModernCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartOldLayout)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartModernFirst)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartModernCached)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartOldLayout)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartModernFirst)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartModernCached)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
// With LUMBRA_BENCH_OTHER_SAVER naming another build's executable, each start
// is measured with that build and with this one in turn, twice, so that two
// builds are compared in one run under the same load
// (--benchmark_filter='^(This|Other)/' runs only these).
void RegisterComparison(const std::string& otherSaver)
{
    struct Start {
        const char* Name;
        std::string (*Game)();
        bool Stitch;
    };
    const Start starts[] = {{"OldLayout", OldGame, false}, {"ModernFirst", ModernGame, true},
                            {"ModernCached", ModernGame, false}};
    for (int round = 0; round < 2; ++round)
        for (const Start& start : starts)
            for (const auto& [build, command] :
                 {std::pair{std::string("Other/"), std::vector<std::string>{otherSaver, "/s"}},
                  std::pair{std::string("This/"), Saver}}) {
                benchmark::RegisterBenchmark(
                    (build + start.Name).c_str(),
                    [start, command](benchmark::State& state) {
                        WriteSettings("MinecraftDir=" + start.Game() + "\n");
                        if (start.Stitch)
                            MeasureFirstFrame(state, command, RemoveStitchedCache);
                        else
                            MeasureFirstFrame(state, command);
                    })
                    ->UseManualTime()
                    ->Iterations(10)
                    ->Unit(benchmark::kMillisecond);
            }
}

} // namespace

int main(int argc, char** argv)
{
    XConnection = XOpenDisplay(nullptr);
    if (!XConnection) {
        std::fprintf(stderr, "needs an X display\n");
        return 1;
    }
    MakeSandbox();
    setenv("LUMBRA_APP_DIR", (Sandbox + "app").c_str(), 1);
    const GameFolderOptions oldLayout;
    const ModernInstallOptions modernLayout;
    if (!MakeGameFolder(OldGame(), oldLayout) || !MakeModernInstall(ModernGame(), modernLayout)) {
        std::fprintf(stderr, "cannot write the game folders under %s\n", Sandbox.c_str());
        return 1;
    }
    if (const char* other = std::getenv("LUMBRA_BENCH_OTHER_SAVER"); other && *other)
        RegisterComparison(other);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    XCloseDisplay(XConnection);
    std::error_code ec;
    std::filesystem::remove_all(Sandbox, ec);
    return 0;
}
