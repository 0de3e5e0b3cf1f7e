#include "diag/error_log.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "host/saver_window.h"
#include "host/termination_watch.h"
#include "platform/saver_flag.h"
#include "platform/x11_windows.h"
#include "render/ogl_helper.h"

#include <exception>
#include <memory>
#include <string>

void RunShowMode(TLumbraApplication& application)
{
    // A full-screen program (a game, a video) has the screen: never cover it.
    if (ForegroundIsFullScreen())
        return;
    SetScreensaverRunning(true);
    try {
        auto window = std::make_unique<TFrmMain>();
        window->FormCreate();
        // A termination signal ends the saver as a dismissal does.
        TTerminationWatch watch([&window] { window->close(); });
        application.exec();
        // The context goes before the window it draws on.
        delete OGLHelper;
        OGLHelper = nullptr;
    } catch (const std::exception& error) {
        SetScreensaverRunning(false);
        AddToErrorLog(std::string("sShow - ") + error.what(), true);
    }
    SetScreensaverRunning(false);
}
