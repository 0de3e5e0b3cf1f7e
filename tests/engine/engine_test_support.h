#pragma once
// A running engine for tests: its own data folder (a copy of the built one),
// the process-wide objects the engine uses but does not own, a frame clock
// the test moves by hand, a collecting error log and a window to draw into.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/archive_stack.h"
#include "engine/engine_setup.h"
#include "engine/engine_state.h"
#include "engine/frame_loop.h"
#include "engine/scene_table.h"
#include "game_folder.h"
#include "platform/random.h"
#include "render/gl_view.h"
#include "render/render_test_support.h"
#include "render/texture_registry.h"
#include "scene/block_types.h"
#include "scene/creature_registry.h"
#include "settings/checked_lists.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"
#include "support/test_registries.h"
#include "support/test_support.h"

namespace lumbra {

class EngineTest : public ::testing::Test
{
protected:
    static constexpr int ViewSize = 64;

    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(EnsureGuiApplication());
        Registries = std::make_unique<TestRegistries>(AppDir);
        // Defaults as a fresh installation has them, but never the real game folder.
        loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
        Options().minecraftDir = GameDir();
        Options().soundEffects = false;
        seedRandom(20261216);

        Clock.Frequency = 1000;
        Registries->context().frameClock->setClock(Clock.Clock());
        Run = std::make_unique<EngineRun>(Registries->context(), true);

        Window = std::make_unique<QWindow>();
        Window->setSurfaceType(QSurface::OpenGLSurface);
        Window->setFlags(Qt::FramelessWindowHint);
        Window->setGeometry(0, 0, ViewSize, ViewSize);
    }

    void TearDown() override
    {
        if (Started && Run->view())
            Run->view()->makeCurrent();
        if (Started)
            stopEngine(*Run, true);
        // The registries free what is left while the context still exists.
        if (Registries)
            Registries->freeDrawn();
        Run.reset();
        Window.reset();
        Registries.reset();
    }

    std::string GameDir() const { return AppDir / "game/"; }

    // A synthetic game folder at GameDir().
    void MakeGame(const GameFolderOptions& options = {}) { ASSERT_TRUE(MakeGameFolder(GameDir(), options)); }

    // Writes a checked list into the data folder under fileName.
    void WriteList(const std::string& fileName, const std::vector<CheckedListItem>& items)
    {
        CheckedList list;
        for (const CheckedListItem& item : items)
            list.add(item.fileName, item.checked);
        ASSERT_TRUE(list.saveToFile(AppDir / ("Lumbra_Data/" + fileName)));
    }

    // The engine's start-up on the test window; the window is shown afterwards
    // as the saver window shows itself once its creation is over. samples is
    // the Samples setting of the run (these tests were written for four).
    void Start(bool fullStartup = true, std::uint8_t runMode = 2, std::int32_t samples = 4)
    {
        Options().samples = samples;
        startEngine(*Run, Window.get(), ViewSize, ViewSize, runMode, fullStartup);
        Started = true;
        Window->show();
        QCoreApplication::processEvents();
        ASSERT_NE(Run->view(), nullptr);
        ASSERT_TRUE(Run->view()->initialised());
        ASSERT_NE(Run->engine(), nullptr);
        Run->view()->makeCurrent();
    }

    // The running engine's state (a fresh one at every start).
    EngineState& Engine() const { return *Run->engine(); }
    // The view of the last start.
    GlView& View() const { return *Run->view(); }
    // The settings the engine runs with: its context's record.
    Settings& Options() const { return Registries->context().settings; }
    // The context's checked lists, which outlive an engine run.
    CheckedLists& Lists() const { return Registries->context().lists; }

    // One frame that follows the previous one after `seconds`.
    void Frame(double seconds)
    {
        Clock.Advance(static_cast<std::int64_t>(seconds * static_cast<double>(Clock.Frequency) + 0.5));
        drawFrame(*Run);
    }

    // RGB of the frame just presented, row after row from the bottom. Read
    // from the window on the X server: OpenGL's front buffer of a
    // multisampled view is not what the screen shows.
    std::vector<std::array<std::uint8_t, 3>> ShownPixels() const
    {
        glFinish();
        const QImage shown =
            Window->screen()->grabWindow(Window->winId()).toImage().convertToFormat(QImage::Format_RGB888);
        std::vector<std::array<std::uint8_t, 3>> rgb;
        if (shown.width() < ViewSize || shown.height() < ViewSize)
            return std::vector<std::array<std::uint8_t, 3>>(static_cast<std::size_t>(ViewSize) * ViewSize);
        for (int y = ViewSize - 1; y >= 0; --y) {
            const uchar* row = shown.constScanLine(y);
            for (int x = 0; x < ViewSize; ++x)
                rgb.push_back({row[3 * x], row[3 * x + 1], row[3 * x + 2]});
        }
        return rgb;
    }

    // Pixels of the frame just presented that differ from the clear colour.
    int DrawnPixels() const
    {
        const std::array<std::uint8_t, 4>& clear = View().clearColour();
        int drawn = 0;
        for (const auto& p : ShownPixels())
            if (std::abs(p[0] - clear[0]) > 2 || std::abs(p[1] - clear[1]) > 2 ||
                std::abs(p[2] - clear[2]) > 2)
                ++drawn;
        return drawn;
    }

    TempDir AppDir;
    ScopedEnv AppDirEnv{"LUMBRA_APP_DIR", AppDir.Path()};
    CapturedErrorLog Log;
    DrivenClock Clock;
    std::unique_ptr<TestRegistries> Registries;
    // The engine's run in Window; it ends before the registries and the window go.
    std::unique_ptr<EngineRun> Run;
    std::unique_ptr<QWindow> Window;
    bool Started = false;
};

} // namespace lumbra
