#include "diag/error_log.h"
#include "engine/app_context.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "host/engine_run.h"
#include "host/frame_pacer.h"
#include "host/hack_options.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "host/termination_watch.h"
#include "platform/app_paths.h"
#include "platform/child_window.h"
#include "platform/x11_windows.h"
#include "render/gl_view.h"
#include "render/frame_clock.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <chrono>
#include <exception>
#include <string>

namespace lumbra::inline host {

namespace {
using namespace std::chrono;

// Without --delay: the swap waits for the display where the driver can; a
// floor keeps a swap that does not wait (a hidden window) from spinning.
constexpr microseconds kVSyncFloor(4000);
constexpr microseconds kSixtyFramesASecond(16667);

// A window smaller than half the screen both ways is a host's settings
// preview, not the screen to cover.
bool isPreviewSized(int width, int height)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const qreal ratio = screen->devicePixelRatio();
    const int screenWidth = static_cast<int>(screen->geometry().width() * ratio);
    const int screenHeight = static_cast<int>(screen->geometry().height() * ratio);
    return width * 2 < screenWidth && height * 2 < screenHeight;
}

microseconds frameInterval(GlView& view, const HackOptions& options)
{
    if (options.delayMicroseconds) {
        // The host's delay is the pacing: the display's rate must not add to it.
        view.setVSync(false);
        return microseconds(*options.delayMicroseconds);
    }
    view.setVSync(true);
    return view.swapControlOffered() && view.vSync() ? kVSyncFloor : kSixtyFramesASecond;
}
} // namespace

void applyHackOptions(Settings& settings, const HackOptions& options)
{
    if (options.mode)
        settings.mode = *options.mode;
    if (options.music) {
        settings.music = *options.music;
        if (*options.music)
            settings.soundEffects = true;
    }
    if (options.gameFolder)
        settings.minecraftDir = withTrailingSlash(*options.gameFolder);
    if (options.samples)
        settings.samples = *options.samples;
}

void runHackMode(LumbraApplication& application, AppContext& context, const HackOptions& options)
{
    const std::uint64_t target = options.window != 0 ? options.window : rootWindowId();
    int width = 0, height = 0;
    if (target == 0 || !hostClientSize(target, width, height)) {
        reportProblem("sHack - No window to draw in: " + std::to_string(target));
        return;
    }
    QWindow* child = nullptr;
    EngineRun run(context, true);
    auto finish = [&run, &child] { endRunInChildWindow(run, child); };
    try {
        const bool preview = isPreviewSized(width, height);
        if (preview)
            context.settings.music = false;
        // The input is the host's: clicks, keys and pointer movement pass through us to its window.
        if (!createGlChildWindow(target, width, height, child, std::string(), 0, 0, true))
            return;
        startEngine(run, child, width, height, preview ? 1 : 2, true);
        GlView& view = *run.view();
        view.resize(width, height);

        FramePacer pacer(frameInterval(view, options));
        QTimer frameTimer;
        frameTimer.setSingleShot(true);
        frameTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frameTimer, &QTimer::timeout, [&] {
            int newWidth = 0, newHeight = 0;
            // The host destroyed its window: nothing left to draw in.
            if (!hostClientSize(target, newWidth, newHeight)) {
                QCoreApplication::quit();
                return;
            }
            // The host's window is ours to fill, whatever size it takes.
            if (newWidth != width || newHeight != height) {
                width = newWidth;
                height = newHeight;
                child->resize(width, height);
                view.resize(width, height);
            }
            // Time spent stopped (SIGSTOP) is not animation time: no leap after SIGCONT.
            if (pacer.frameStarts(FramePacer::Clock::now()))
                context.frameClock->tick();
            drawFrame(run, options.showFrameRate);
            frameTimer.start(duration_cast<milliseconds>(pacer.waitAfterFrame(FramePacer::Clock::now())));
        });
        TerminationWatch watch([] { QCoreApplication::quit(); });
        frameTimer.start(0);
        application.runEventLoop();
        frameTimer.stop();
        finish();
    } catch (const FatalError&) {
        finish();
        throw;
    } catch (const std::exception& error) {
        finish();
        reportProblem(std::string("sHack - ") + error.what(), true);
    }
}

} // namespace lumbra::inline host
