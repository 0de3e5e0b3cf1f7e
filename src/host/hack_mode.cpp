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
#include "render/ogl_helper.h"
#include "render/soft_timer.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <chrono>
#include <exception>
#include <string>

namespace {
using namespace std::chrono;

// Without --delay: the swap waits for the display where the driver can; a
// floor keeps a swap that does not wait (a hidden window) from spinning.
constexpr microseconds VSyncFloor(4000);
constexpr microseconds SixtyFramesASecond(16667);

// A window smaller than half the screen both ways is a host's settings
// preview, not the screen to cover.
bool IsPreviewSized(int width, int height)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const qreal ratio = screen->devicePixelRatio();
    const int screenWidth = static_cast<int>(screen->geometry().width() * ratio);
    const int screenHeight = static_cast<int>(screen->geometry().height() * ratio);
    return width * 2 < screenWidth && height * 2 < screenHeight;
}

microseconds FrameInterval(TOGL_Helper& view, const THackOptions& options)
{
    if (options.DelayMicroseconds) {
        // The host's delay is the pacing: the display's rate must not add to it.
        view.SetVSync(false);
        return microseconds(*options.DelayMicroseconds);
    }
    view.SetVSync(true);
    return view.SwapControlOffered() && view.vSync() ? VSyncFloor : SixtyFramesASecond;
}
} // namespace

void ApplyHackOptions(TOptions& settings, const THackOptions& options)
{
    if (options.Mode)
        settings.Mode = *options.Mode;
    if (options.Music) {
        settings.Music = *options.Music;
        if (*options.Music)
            settings.SoundEffects = true;
    }
    if (options.GameFolder)
        settings.MinecraftDir = WithTrailingSlash(*options.GameFolder);
    if (options.Samples)
        settings.Samples = *options.Samples;
}

void RunHackMode(TLumbraApplication& application, AppContext& context, const THackOptions& options)
{
    const std::uint64_t target = options.Window != 0 ? options.Window : RootWindowId();
    int width = 0, height = 0;
    if (target == 0 || !HostClientSize(target, width, height)) {
        AddToErrorLog("sHack - No window to draw in: " + std::to_string(target));
        return;
    }
    QWindow* child = nullptr;
    EngineRun run(context, true);
    auto finish = [&run, &child] { EndRunInChildWindow(run, child); };
    try {
        const bool preview = IsPreviewSized(width, height);
        if (preview)
            context.settings.Music = false;
        // The input is the host's: clicks, keys and pointer movement pass through us to its window.
        if (!CreateOGLWindow(target, width, height, child, std::string(), 0, 0, true))
            return;
        SSSetup(run, child, width, height, preview ? 1 : 2, true);
        TOGL_Helper& view = *run.view();
        view.Resize(width, height);

        TFramePacer pacer(FrameInterval(view, options));
        QTimer frameTimer;
        frameTimer.setSingleShot(true);
        frameTimer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&frameTimer, &QTimer::timeout, [&] {
            int newWidth = 0, newHeight = 0;
            // The host destroyed its window: nothing left to draw in.
            if (!HostClientSize(target, newWidth, newHeight)) {
                QCoreApplication::quit();
                return;
            }
            // The host's window is ours to fill, whatever size it takes.
            if (newWidth != width || newHeight != height) {
                width = newWidth;
                height = newHeight;
                child->resize(width, height);
                view.Resize(width, height);
            }
            // Time spent stopped (SIGSTOP) is not animation time: no leap after SIGCONT.
            if (pacer.FrameStarts(TFramePacer::Clock::now()))
                context.frameClock->Update();
            DrawFrame(run, options.ShowFrameRate);
            frameTimer.start(duration_cast<milliseconds>(pacer.WaitAfterFrame(TFramePacer::Clock::now())));
        });
        TTerminationWatch watch([] { QCoreApplication::quit(); });
        frameTimer.start(0);
        application.RunEventLoop();
        frameTimer.stop();
        finish();
    } catch (const TFatalError&) {
        finish();
        throw;
    } catch (const std::exception& error) {
        finish();
        AddToErrorLog(std::string("sHack - ") + error.what(), true);
    }
}
