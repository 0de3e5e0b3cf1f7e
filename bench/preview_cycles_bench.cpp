// Twenty starts and closes of the settings dialog's live preview in one
// process, as a user pressing "Preview" and closing the window again and
// again: the time of one start, a few frames and the close, and whether
// anything stays behind. After every close the texture registry and the
// creature registry must hold what they held before the first start, and
// the resident memory after the last close is compared with that after the
// first (aim: within 5 MB).
//
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/bench/bench_preview_cycles_bench

#include "assets/archive_stack.h"
#include "config/settings_dialog.h"
#include "config/dialog_services.h"
#include "engine/app_context.h"
#include "engine/scene_table.h"
#include "game_folder.h"
#include "host/preview_window.h"
#include "platform/app_paths.h"
#include "render/gl_view.h"
#include "render/texture_registry.h"
#include "scene/creature_registry.h"
#include "settings/settings.h"

#include <QApplication>

#include "bench_sandbox.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{
constexpr int Cycles = 20;

std::string Sandbox;
SettingsDialog* Dialog = nullptr;
PreviewWindow* Preview = nullptr;
AppContext* Context = nullptr;
std::vector<double> ResidentAfterClose; // megabytes
std::vector<int> TexturesAfterClose, CreaturesAfterClose;
int TexturesBefore = 0, CreaturesBefore = 0, CreaturesWhileRunning = 0;

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int Textures()
{
    int count = 0;
    for (const TextureEntry& item : Context->textures->entries())
        count += item.texture != nullptr;
    return count;
}

void RunFor(int milliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void BM_PreviewStartAndClose(benchmark::State& state)
{
    for (auto _ : state) {
        Dialog->onPreviewClicked();
        RunFor(150);
        CreaturesWhileRunning = Context->creatures->count();
        Preview->closePreview();
        // The dialog's loop goes on after a close, as it does for a user; the
        // driver's and the music's threads wind down meanwhile.
        RunFor(1000);
        ResidentAfterClose.push_back(ResidentMegabytes());
        TexturesAfterClose.push_back(Textures());
        CreaturesAfterClose.push_back(Context->creatures->count());
    }
}
BENCHMARK(BM_PreviewStartAndClose)->Iterations(Cycles)->Unit(benchmark::kMillisecond);

bool MakeSandbox()
{
    Sandbox = MakeBenchSandbox("preview-bench");
    if (Sandbox.empty())
        return false;
    // The creature scene: every creature and its skins are made at each start.
    std::ofstream(Sandbox + "app/Lumbra_Data/SSConfig.cfg")
        << "[Main]\nMode=6\nMinecraftDir=" << Sandbox << "game/\n[General]\nMusic=0\nSoundEffects=0\n";
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (!MakeSandbox()) {
        std::fprintf(stderr, "cannot make the sandbox\n");
        return 1;
    }
    bool clean = true;
    {
        QApplication application(argc, argv);
        AppContextParts parts;
        parts.imagesFolder = executableFolder() + "Lumbra_Data/Images/";
        auto context = std::make_unique<AppContext>(parts);
        loadSettings(context->settings, context->textureSwitches, allSceneOptions());
        auto preview = std::make_unique<PreviewWindow>(*context);
        auto dialog = std::make_unique<SettingsDialog>(dialogServices(*context), preview.get());
        dialog->loadIntoPages();
        preview->createControls();
        dialog->show();
        Preview = preview.get();
        Context = context.get();
        Dialog = dialog.get();
        RunFor(100);
        TexturesBefore = Textures();
        CreaturesBefore = Context->creatures->count();

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();

        if (!ResidentAfterClose.empty()) {
            std::printf("\nBefore the first start: %d textures, %d creatures; while running: %d creatures\n",
                        TexturesBefore, CreaturesBefore, CreaturesWhileRunning);
            for (std::size_t i = 0; i < ResidentAfterClose.size(); ++i) {
                std::printf("after close %2zu: %d textures, %d creatures, resident %.1f MB\n", i + 1,
                            TexturesAfterClose[i], CreaturesAfterClose[i], ResidentAfterClose[i]);
                clean = clean && TexturesAfterClose[i] == TexturesBefore &&
                        CreaturesAfterClose[i] == CreaturesBefore;
            }
            const double growth = ResidentAfterClose.back() - ResidentAfterClose.front();
            std::printf(
                "resident memory after the last close against the first: %+.1f MB (aim: within 5 MB)\n",
                growth);
            if (ResidentAfterClose.size() > 5)
                std::printf(
                    "from the 5th close to the last: %+.1f MB (what keeps growing with every start)\n",
                    ResidentAfterClose.back() - ResidentAfterClose[4]);
            std::printf("registries back to their start after every close: %s\n", clean ? "yes" : "NO");
            clean = clean && growth <= 5.0;
        }
        dialog->close();
        dialog.reset();
        preview.reset();
        context.reset();
    }
    std::error_code ec;
    fs::remove_all(Sandbox, ec);
    return clean ? 0 : 1;
}
