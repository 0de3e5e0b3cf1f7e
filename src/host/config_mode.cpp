#include "config/settings_dialog.h"
#include "config/dialog_services.h"
#include "diag/error_log.h"
#include "host/lumbra_application.h"
#include "host/preview_window.h"
#include "host/run_modes.h"
#include "host/termination_watch.h"

#include <exception>
#include <memory>
#include <string>

namespace lumbra::inline host {

void runConfigMode(LumbraApplication& application, AppContext& context)
{
    try {
        QApplication::setApplicationName("Lumbra Screensaver Configuration");
        // The preview goes after the dialog: closing the dialog closes it first,
        // and its destructor shuts a still-running engine down.
        auto preview = std::make_unique<PreviewWindow>(context);
        auto dialog = std::make_unique<SettingsDialog>(dialogServices(context), preview.get());
        dialog->loadIntoPages();
        preview->createControls();
        dialog->show();
        // A termination signal closes the dialog as its close box does: everything is saved,
        // and a file that cannot be written no longer keeps the dialog open.
        TerminationWatch watch([&dialog] { dialog->endSession(); });
        application.runEventLoop();
        // A session ended without closing the window (a signal) still saves;
        // a failed run ends as it is.
        if (!application.runFailed())
            dialog->endSession();
    } catch (const std::exception& error) {
        reportProblem(std::string("Config - ") + error.what(), true);
    }
}

} // namespace lumbra::inline host
