#include "diag/error_log.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "platform/saver_flag.h"
#include "platform/x11_windows.h"

#include <exception>
#include <string>

void RunShowMode(TLumbraApplication& application)
{
    (void)application;
    // A full-screen program (a game, a video) has the screen: never cover it.
    if (ForegroundIsFullScreen())
        return;
    SetScreensaverRunning(true);
    try {
        // The saver window arrives with the engine.
    } catch (const std::exception& error) {
        SetScreensaverRunning(false);
        AddToErrorLog(std::string("sShow - ") + error.what(), true);
    }
    SetScreensaverRunning(false);
}
