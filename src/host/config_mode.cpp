#include "diag/error_log.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"

#include <exception>
#include <string>

void RunConfigMode(TLumbraApplication& application)
{
    (void)application;
    try {
        QApplication::setApplicationName("Lumbra Screensaver Configuration");
        // The settings dialog is not built yet: configuration mode ends here.
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("Config - ") + error.what(), true);
    }
}
