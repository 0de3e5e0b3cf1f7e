#include "diag/error_log.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "host/saver_window.h"
#include "host/screen_covers.h"
#include "host/termination_watch.h"
#include "platform/x11_windows.h"

#include <QCoreApplication>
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
        // Declared after the window, so that however the run ends it goes first, while the
        // windows its processes draw in are still there.
        ScreenCovers otherScreens(*window, QCoreApplication::applicationFilePath());
        QObject::connect(window.get(), &TFrmMain::closing, &otherScreens, &ScreenCovers::endAll);
        QObject::connect(&otherScreens, &ScreenCovers::clicked, window.get(), &TFrmMain::OtherScreenClick);
        QObject::connect(&otherScreens, &ScreenCovers::characterKey, window.get(),
                         &TFrmMain::OtherScreenCharacterKey);
        QObject::connect(&otherScreens, &ScreenCovers::pointerMoved, window.get(),
                         &TFrmMain::OtherScreenMouseMove);
        // The other screens' scenes start up while ours does.
        otherScreens.coverScreens();
        window->FormCreate();
        // A termination signal ends the saver as a dismissal does.
        TTerminationWatch watch([&window] { window->close(); });
        application.RunEventLoop();
        otherScreens.finish();
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("sShow - ") + error.what(), true);
    }
}
