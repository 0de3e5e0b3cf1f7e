#include "diag/error_log.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "host/saver_window.h"
#include "host/termination_watch.h"
#include "platform/x11_windows.h"

#include <exception>
#include <memory>
#include <string>

void RunShowMode(TLumbraApplication& application, AppContext& context)
{
    // A full-screen program (a game, a video) has the screen: never cover it.
    if (ForegroundIsFullScreen())
        return;
    try {
        auto window = std::make_unique<TFrmMain>(context);
        window->FormCreate();
        // A termination signal ends the saver as a dismissal does.
        TTerminationWatch watch([&window] { window->close(); });
        application.RunEventLoop();
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("sShow - ") + error.what(), true);
    }
}
