#include "diag/error_log.h"
#include "engine/app_context.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "host/scene_process.h"
#include "host/termination_watch.h"
#include "platform/wayland/wayland_display.h"
#include "platform/wayland/wayland_output_surface.h"
#include "platform/wayland/wayland_screen_copy.h"
#include "render/gl_view.h"
#include "settings/settings.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumbra::inline host {

namespace {
using namespace std::chrono_literals;

// How long the other outputs' scenes get to end by themselves once the saver has closed.
constexpr std::chrono::milliseconds kEndGrace(2000);
// A frame that could not be presented (a message box was open) is tried again after this.
constexpr int kRetryMilliseconds = 16;
// Pointer movement closes the saver only after its first second, as on X11.
constexpr qint64 kGraceMilliseconds = 1000;

// One output's saver: its surface, the engine drawing on it, and the frames
// that follow the compositor's callbacks. The main one (music, input
// judged by the dismissal rules, the other outputs' scene processes) runs
// in the process the user started; each other output's runs in a process
// of its own that reports its input to the main one.
class WaylandShow {
public:
    WaylandShow(AppContext& context, WaylandDisplay& display, std::optional<std::uint32_t> onlyOutput)
        : m_run(context, true), m_display(display), m_onlyOutput(onlyOutput)
    {
        m_drawTimer.setSingleShot(true);
        QObject::connect(&m_drawTimer, &QTimer::timeout, [this] { drawFrameNow(); });
    }

    ~WaylandShow() { finish(); }

    bool isMain() const { return !m_onlyOutput; }

    // Covers its output (and, for the main one, has the others covered).
    bool start()
    {
        const std::optional<std::uint32_t> name = m_onlyOutput ? m_onlyOutput : firstOutput();
        if (!name) {
            reportProblem("sShow - The Wayland compositor has no output to draw on", true);
            return false;
        }
        takeDesktopPicture(*name);
        m_surface = std::make_unique<WaylandOutputSurface>(m_display, *name);
        if (!m_surface->create()) {
            reportProblem("sShow - No surface on the Wayland output: " + m_surface->error(), true);
            return false;
        }
        m_surface->setFrameHandler([this] { m_drawTimer.start(0); });
        m_surface->setResizeHandler([this] {
            if (GlView* view = m_run.view(); view && view->initialised() && !m_closing)
                view->resize(m_surface->pixelWidth(), m_surface->pixelHeight());
        });
        m_surface->setClosedHandler([this] { surfaceClosed(); });
        m_display.setInputHandlers({.button = [this] { input("button"); },
                                    .characterKey = [this] { input("key"); },
                                    .pointerMoved = [this](wl_surface*, double x, double y) { pointerMoved(x, y); }});
        m_display.setOutputHandlers([this](const WaylandOutput& output) { outputChanged(output); },
                                    [this](std::uint32_t gone) { outputRemoved(gone); });
        if (isMain())
            for (const auto& output : m_display.outputs())
                if (output->described)
                    outputChanged(*output);
        startEngine(m_run, nullptr, m_surface->pixelWidth(), m_surface->pixelHeight(), 2, true, {}, m_surface.get());
        m_shown.start();
        // The start-up presented its first frame; the next follows its callback.
        if (!m_surface->framePending())
            m_drawTimer.start(kRetryMilliseconds);
        return true;
    }

    // Ends the run: the other outputs' processes are told to end, the engine stops.
    void close()
    {
        if (m_closing)
            return;
        m_closing = true;
        m_drawTimer.stop();
        for (auto& [name, scene] : m_others)
            scene->requestEnd();
        if (GlView* view = m_run.view())
            view->makeCurrentForRelease();
        stopEngine(m_run, true);
        QCoreApplication::quit();
    }

    // Waits a little for the other outputs' processes, then frees the engine and the surface.
    void finish()
    {
        close();
        const auto deadline = std::chrono::steady_clock::now() + kEndGrace;
        for (auto& [name, scene] : m_others)
            scene->finish(deadline);
        for (auto& scene : m_leaving)
            scene->finish(deadline);
        m_others.clear();
        m_leaving.clear();
        endEngineRun(m_run, true);
        m_surface.reset();
    }

private:
    std::optional<std::uint32_t> firstOutput() const
    {
        for (const auto& output : m_display.outputs())
            if (output->described)
                return output->globalName;
        return std::nullopt;
    }

    // The desktop background shows what the output showed before our surface
    // covered it: the compositor's copy of it where it offers one; else the
    // engine reports why and draws the background colour.
    void takeDesktopPicture(std::uint32_t outputName)
    {
        AppContext& context = m_run.context();
        if (!context.settings.enableBackground || !context.settings.desktopBackground)
            return;
        std::string problem;
        QImage picture = copyWaylandOutput(m_display, outputName, problem);
        context.desktop.capture = [picture, problem](std::string& why) {
            if (picture.isNull())
                why = problem;
            return picture;
        };
        const WaylandOutput* output = m_display.output(outputName);
        context.desktop.pixels = [width = output ? output->pixelWidth : 0, height = output ? output->pixelHeight : 0] {
            return std::make_pair(width, height);
        };
    }

    void drawFrameNow()
    {
        if (m_closing || !m_surface)
            return;
        drawFrame(m_run);
        // A frame that was not presented asks for no callback: try again soon.
        if (!m_surface->framePending())
            m_drawTimer.start(kRetryMilliseconds);
    }

    void surfaceClosed()
    {
        // The compositor took our output away. The main saver keeps its music and the
        // other outputs' scenes; a scene process has nothing left to draw on.
        m_drawTimer.stop();
        if (!isMain())
            close();
    }

    void outputChanged(const WaylandOutput& output)
    {
        if (m_surface && output.globalName == m_surface->outputName())
            m_surface->outputChanged();
        if (!isMain() || m_closing || (m_surface && output.globalName == m_surface->outputName()))
            return;
        // An output whose scene ended (the compositor closed its surface when the
        // output was switched off) is covered again when it comes back.
        if (const auto covered = m_others.find(output.globalName); covered != m_others.end()) {
            if (covered->second->running())
                return;
            m_leaving.push_back(std::move(covered->second));
            m_others.erase(covered);
        }
        auto scene = std::make_unique<SceneProcess>(
            QCoreApplication::applicationFilePath(),
            QStringList{"--wayland-output", QString::number(output.globalName), "--no-music"},
            QString::fromStdString(output.name.empty() ? std::to_string(output.globalName) : output.name));
        QObject::connect(scene.get(), &SceneProcess::clicked, [this] { input("button"); });
        QObject::connect(scene.get(), &SceneProcess::characterKey, [this] { input("key"); });
        QObject::connect(scene.get(), &SceneProcess::pointerMoved,
                         [this](QPoint position) { judgePointer(position.x(), position.y()); });
        m_others.emplace(output.globalName, std::move(scene));
    }

    void outputRemoved(std::uint32_t name)
    {
        auto found = m_others.find(name);
        if (found == m_others.end())
            return;
        found->second->requestEnd();
        m_leaving.push_back(std::move(found->second));
        m_others.erase(found);
        std::erase_if(m_leaving, [](const auto& scene) { return !scene->running(); });
    }

    void pointerMoved(double x, double y)
    {
        // Positions in the compositor's space, the same whichever output the pointer is on.
        const WaylandOutput* output = m_surface ? m_display.output(m_surface->outputName()) : nullptr;
        const int globalX = static_cast<int>(std::floor(x)) + (output ? output->x : 0);
        const int globalY = static_cast<int>(std::floor(y)) + (output ? output->y : 0);
        if (isMain())
            judgePointer(globalX, globalY);
        else
            SceneProcess::reportInput(QString("move %1 %2").arg(globalX).arg(globalY));
    }

    void input(const char* what)
    {
        if (!isMain()) {
            SceneProcess::reportInput(what);
            return;
        }
        // A click or a key that makes a character closes the saver at once.
        close();
    }

    // The X11 saver's rule: a position that differs from the last one seen, after the first second.
    void judgePointer(int x, int y)
    {
        if (m_run.context().settings.ignoreMouseMovement)
            return;
        const bool moved = m_lastPointer && (m_lastPointer->first != x || m_lastPointer->second != y);
        m_lastPointer = std::make_pair(x, y);
        if (moved && m_shown.isValid() && m_shown.elapsed() >= kGraceMilliseconds)
            close();
    }

    EngineRun m_run;
    WaylandDisplay& m_display;
    std::optional<std::uint32_t> m_onlyOutput;
    std::unique_ptr<WaylandOutputSurface> m_surface;
    std::map<std::uint32_t, std::unique_ptr<SceneProcess>> m_others;
    std::vector<std::unique_ptr<SceneProcess>> m_leaving;
    QTimer m_drawTimer;
    QElapsedTimer m_shown;
    std::optional<std::pair<int, int>> m_lastPointer;
    bool m_closing = false;
};
} // namespace

void runWaylandShowMode(LumbraApplication& application, AppContext& context, std::optional<std::uint32_t> output)
{
    try {
        WaylandDisplay display;
        if (!display.connect()) {
            reportProblem("sShow - " + display.error(), true);
            return;
        }
        bool broken = false;
        auto connectionBroke = [&broken] {
            if (broken)
                return;
            broken = true;
            reportProblem("sShow - The Wayland compositor closed the connection", false);
            QCoreApplication::quit();
        };
        QSocketNotifier notifier(display.fd(), QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
            if (!broken && !display.readAndDispatch())
                connectionBroke();
        });
        // What EGL read for us is dispatched, and our requests sent, before the loop waits.
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &notifier,
                         [&] {
                             if (!broken && !display.dispatchPendingAndFlush())
                                 connectionBroke();
                         });
        WaylandShow show(context, display, output);
        if (!show.start())
            return;
        // A termination signal ends the saver as a dismissal does; without a seat it is the only end.
        TerminationWatch watch([&show] { show.close(); });
        application.runEventLoop();
        show.finish();
        display.dispatchPendingAndFlush();
    } catch (const std::exception& error) {
        reportProblem(std::string("sShow - ") + error.what(), true);
    }
}

} // namespace lumbra::inline host
