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

namespace lumbra::inline host {

void runShowMode(LumbraApplication& application, AppContext& context)
{
    // A full-screen program (a game, a video) has the screen: never cover it.
    if (foregroundIsFullScreen())
        return;
    try {
        auto window = std::make_unique<SaverWindow>(context);
        // Declared after the window, so that however the run ends it goes first, while the
        // windows its processes draw in are still there.
        ScreenCovers otherScreens(*window, QCoreApplication::applicationFilePath());
        QObject::connect(window.get(), &SaverWindow::closing, &otherScreens, &ScreenCovers::endAll);
        QObject::connect(&otherScreens, &ScreenCovers::clicked, window.get(), &SaverWindow::otherScreenClick);
        QObject::connect(&otherScreens, &ScreenCovers::characterKey, window.get(),
                         &SaverWindow::otherScreenCharacterKey);
        QObject::connect(&otherScreens, &ScreenCovers::pointerMoved, window.get(),
                         &SaverWindow::otherScreenMouseMove);
        // The other screens' scenes start up while ours does.
        otherScreens.coverScreens();
        window->startAndShow();
        // A termination signal ends the saver as a dismissal does.
        TerminationWatch watch([&window] { window->close(); });
        application.runEventLoop();
        otherScreens.finish();
    } catch (const std::exception& error) {
        reportProblem(std::string("sShow - ") + error.what(), true);
    }
}

} // namespace lumbra::inline host
