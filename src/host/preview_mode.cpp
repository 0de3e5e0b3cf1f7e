#include "diag/error_log.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "host/engine_run.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "platform/child_window.h"
#include "platform/termination_signals.h"
#include "platform/x11_windows.h"
#include "render/gl_view.h"

#include <QImage>
#include <QThread>
#include <QWindow>

namespace lumbra::inline host {

void runPreviewMode(LumbraApplication& application, AppContext& context, std::int64_t hostWindow)
{
    QWindow* child = nullptr;
    EngineRun run(context, true);
    auto finish = [&run, &child] { endRunInChildWindow(run, child); };
    try {
        const auto host = static_cast<std::uint64_t>(hostWindow);
        int width = 0, height = 0;
        if (hostWindow <= 0 || !hostClientSize(host, width, height))
            return;
        while (!hostWindowVisible(host)) {
            if (terminationRequested())
                return;
            // A host window that went away will never become visible.
            if (!hostClientSize(host, width, height))
                return;
            QApplication::processEvents();
            application.rethrowPending();
            QThread::msleep(1);
        }
        if (!createGlChildWindow(host, width, height, child))
            return;
        // The host may destroy its window, and ours inside it, at any moment:
        // the frames are drawn off the window and put into it as pictures.
        const auto target = static_cast<std::uint64_t>(child->winId());
        startEngine(run, child, width, height, 1, true,
                [target](const QImage& frame) { putPictureInWindow(target, frame); });
        run.view()->resize(width, height);
        // A termination signal ends the preview as the host window's closing does.
        while (hostWindowVisible(host) && !terminationRequested()) {
            drawFrame(run);
            QApplication::processEvents();
            application.rethrowPending();
            QThread::msleep(1);
        }
        finish();
    } catch (...) {
        // Nothing is reported: the host's preview has no log.
        finish();
    }
}

} // namespace lumbra::inline host
