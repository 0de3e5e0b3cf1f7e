// Cost of one data-folder lookup (dataReadPath, dataWritePath, installFolder), as
// every picture, list and settings file of the data folder asks for one. The
// installed layout is the dearer: reads look in the user's copy first.
//
// Usage: bench_data_folder_bench (Google Benchmark options apply)

#include "platform/data_folder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{

// A private prefix under the temporary folder with the portable and the
// installed layout side by side; removed at the end.
class BenchSandbox
{
public:
    BenchSandbox()
    {
        std::string pattern = (fs::temp_directory_path() / "lumbra-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        Root = pattern + "/";
        fs::create_directories(Root + "portable/Lumbra_Data");
        fs::create_directories(Root + "usr/libexec/xscreensaver");
        fs::create_directories(Root + "usr/share/lumbra/Lumbra_Data");
        std::ofstream(Root + "usr/share/lumbra/Lumbra_Data/SSConfig.cfg") << "[Main]\n";
        setenv("XDG_DATA_HOME", (Root + "xdg").c_str(), 1);
    }
    ~BenchSandbox()
    {
        std::error_code ec;
        fs::remove_all(Root, ec);
    }

    void UsePortable() const { setenv("LUMBRA_APP_DIR", (Root + "portable/").c_str(), 1); }
    void UseInstalled() const { setenv("LUMBRA_APP_DIR", (Root + "usr/libexec/xscreensaver/").c_str(), 1); }

    std::string Root;
};

const BenchSandbox& Sandbox()
{
    static const BenchSandbox sandbox;
    return sandbox;
}

void ReadPathPortable(benchmark::State& state)
{
    Sandbox().UsePortable();
    const std::string path = installedDataFolder() + "SSConfig.cfg";
    for (auto _ : state)
        benchmark::DoNotOptimize(dataReadPath(path));
}
BENCHMARK(ReadPathPortable);

void ReadPathInstalled(benchmark::State& state)
{
    Sandbox().UseInstalled();
    const std::string path = installedDataFolder() + "SSConfig.cfg";
    for (auto _ : state)
        benchmark::DoNotOptimize(dataReadPath(path));
}
BENCHMARK(ReadPathInstalled);

void WritePathInstalled(benchmark::State& state)
{
    Sandbox().UseInstalled();
    const std::string path = installedDataFolder() + "Images/terrain.stf";
    for (auto _ : state)
        benchmark::DoNotOptimize(dataWritePath(path));
}
BENCHMARK(WritePathInstalled);

void ReadPathOutsideTheDataFolder(benchmark::State& state)
{
    Sandbox().UseInstalled();
    const std::string path = Sandbox().Root + "game/bin/minecraft.jar";
    for (auto _ : state)
        benchmark::DoNotOptimize(dataReadPath(path));
}
BENCHMARK(ReadPathOutsideTheDataFolder);

} // namespace

BENCHMARK_MAIN();
