#include "diag/error_log.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "platform/saver_flag.h"
#include "platform/x11_windows.h"

#include <QThread>

void RunPreviewMode(TLumbraApplication& application, std::int64_t hostWindow)
{
    try {
        // The host's preview keeps no error log.
        application.SetExceptionHandlerInstalled(false);
        delete ErrorLog;
        ErrorLog = nullptr;

        int width = 0, height = 0;
        if (hostWindow <= 0 || !HostClientSize(static_cast<std::uint64_t>(hostWindow), width, height))
            return;
        while (!HostWindowVisible(static_cast<std::uint64_t>(hostWindow))) {
            // A host window that went away will never become visible.
            if (!HostClientSize(static_cast<std::uint64_t>(hostWindow), width, height))
                return;
            QApplication::processEvents();
            application.RethrowPending();
            QThread::msleep(1);
        }
        // Drawing into the host's window arrives with the engine.
    } catch (...) {
        SetScreensaverRunning(false);
    }
}
