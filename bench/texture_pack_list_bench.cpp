// The settings dialog's pack list, built from a game folder of 50 packs in
// today's layout: 46 generated zips, two generated unpacked folders, a link
// to /usr (a big tree, as a stray link in "resourcepacks/" can be) and one
// zip of 100 MB (a description of that size and an icon that states
// 8192 x 8192 pixels), as a player's downloads can hold. The list is built on
// the dialog's thread at every change of the game folder field, so its time
// is the time the dialog does not answer.
//
//   BM_BuildPackList               the whole list (TexturePackList::Build)
//   BM_ReadBigDescriptionWhole     for comparison: the big zip's description
//                                  read whole, as the list once did
//   BM_LinkedTreeChosen            the link to /usr once chosen: a name below
//                                  its top indexes it, up to the bound of entries
//
// Run: build/bench/bench_texture_pack_list_bench (no X server needed).

#include "assets/folder_archive.h"
#include "assets/texture_pack_list.h"
#include "assets/archive_stack.h"
#include "game_folder.h"
#include "modern_install.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace lumbra;

namespace
{
namespace fs = std::filesystem;

constexpr std::size_t BigDescriptionSize = 100u * 1024 * 1024;

// Bytes that do not compress, so the zip is as big as its description.
std::string NoiseBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 0x2545F491u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state & 0xFF);
    }
    return bytes;
}

// The game folder, made once for all benchmarks and removed at the end.
class PackFolder
{
public:
    PackFolder()
    {
        std::string pattern = "/tmp/lumbra-packlist-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return;
        Root = pattern + "/";
        ModernInstallOptions options;
        options.Music = false;
        for (int i = 0; i < 48; ++i) {
            ResourcePackOptions pack;
            pack.FileName = "Pack " + std::to_string(i) + (i % 25 == 7 ? "" : ".zip");
            pack.Unpacked = i % 25 == 7;
            options.Packs.push_back(pack);
        }
        std::vector<ZipEntry> big(2);
        big[0].Name = "pack.txt";
        big[0].Bytes = NoiseBytes(BigDescriptionSize);
        big[1].Name = "pack.png";
        big[1].Bytes = PngClaimingSize(8192, 8192);
        for (ZipEntry& entry : big)
            entry.Stored = true;
        bool made = MakeModernInstall(Game(), options) && WriteZip(BigZip(), big);
        std::error_code linked;
        fs::create_directory_symlink("/usr", Game() + "resourcepacks/Linked Tree", linked);
        if (!made || linked) {
            std::fprintf(stderr, "the game folder could not be made in %s\n", Root.c_str());
            Root.clear();
        }
    }
    ~PackFolder()
    {
        std::error_code ec;
        if (!Root.empty())
            fs::remove_all(Root, ec);
    }

    bool Ready() const { return !Root.empty(); }
    std::string Game() const { return Root + "game/"; }
    std::string BigZip() const { return Game() + "resourcepacks/Big Downloads.zip"; }

private:
    std::string Root;
};

PackFolder& Folder()
{
    static PackFolder folder;
    return folder;
}

std::string DataImages()
{
    return std::string(LUMBRA_BUILD_DIR) + "/Lumbra_Data/Images/";
}

void BM_BuildPackList(benchmark::State& state)
{
    if (!Folder().Ready()) {
        state.SkipWithError("no game folder");
        return;
    }
    ArchiveStack zips(DataImages());
    TexturePackList list(zips);
    for (auto _ : state) {
        list.build(Folder().Game(), "");
        benchmark::DoNotOptimize(list.count());
    }
    state.counters["rows"] = list.count();
}
BENCHMARK(BM_BuildPackList)->Unit(benchmark::kMillisecond);

void BM_ReadBigDescriptionWhole(benchmark::State& state)
{
    if (!Folder().Ready()) {
        state.SkipWithError("no game folder");
        return;
    }
    ArchiveStack zips(DataImages());
    zips.mount(Folder().BigZip());
    for (auto _ : state) {
        std::string text;
        zips.readFile("pack.txt", text, 0);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_ReadBigDescriptionWhole)->Unit(benchmark::kMillisecond);

void BM_LinkedTreeChosen(benchmark::State& state)
{
    if (!Folder().Ready()) {
        state.SkipWithError("no game folder");
        return;
    }
    for (auto _ : state) {
        FolderArchive linked(Folder().Game() + "resourcepacks/Linked Tree");
        benchmark::DoNotOptimize(linked.findEntry("assets/minecraft/textures/block/stone.png"));
    }
    state.counters["bound"] = static_cast<double>(kMaxFolderPackEntries);
}
BENCHMARK(BM_LinkedTreeChosen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
