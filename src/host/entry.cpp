#include "host/entry.h"

#include "assets/zip_file_system.h"
#include "audio/my_sleep.h"
#include "diag/error_log.h"
#include "host/command_line.h"
#include "host/lumbra_application.h"
#include "host/process_singletons.h"
#include "host/run_modes.h"
#include "platform/app_paths.h"
#include "platform/instance_lock.h"
#include "platform/process_args.h"
#include "platform/random.h"
#include "platform/x11_windows.h"
#include "settings/settings.h"

#include <exception>
#include <memory>
#include <string>

namespace {
const char* const AppTitle = "Lumbra Screensaver";
const char* const AppVersion = "1.14";
const char* const AppId = "SSLUMBRA";
const char* const LockName = "Lumbra Screensaver";

void FreeErrorLog()
{
    // Freeing the log writes what it collected.
    delete ErrorLog;
    ErrorLog = nullptr;
}
} // namespace

int LumbraMain(int argc, char** argv)
{
    SetProcessArguments(argc, argv);
    CreateProcessSingletons();

    ErrorLog = new TSOFT_ErrorLog(AppTitle, GetAppDataFolder() + "/sslumbra/errorlogs/", AppId, AppVersion);

    MySleepBusyWait = false;
    MySleepLength = 1;

    TInstanceLock instanceLock(LockName);
    if (!instanceLock.Acquired()) {
        FreeErrorLog();
        return 0;
    }

    ZipFileSystem = new TMC_ZIPFileSystem(ExecutableFolder() + "Lumbra_Data/Images/");

    std::unique_ptr<TLumbraApplication> application;
    std::uint8_t RunMode = RunModeConfigure;
    std::int64_t PreviewHostWindow = 0;
    try {
        Randomize();
        application = std::make_unique<TLumbraApplication>(argc, argv);
        QApplication::setApplicationName(AppTitle);
        application->SetExceptionHandlerInstalled(true);
        LoadSettings();
        ParseCommandLine(ProcessArguments(), RunMode, PreviewHostWindow);
    } catch (const std::exception& error) {
        AddToErrorLog(std::string("Startup - ") + error.what(), true);
    }

    bool skip = RunMode != RunModeConfigure && SaverSettings.CloseOnFullScreen && ForegroundIsFullScreen();
    if (!skip) {
        switch (RunMode) {
        case RunModeShow:
            RunShowMode(*application);
            break;
        case RunModeConfigure:
            RunConfigMode(*application);
            break;
        case RunModePreview:
            RunPreviewMode(*application, PreviewHostWindow);
            break;
        }
    }

    FreeErrorLog();
    instanceLock.Release();
    delete ZipFileSystem;
    ZipFileSystem = nullptr;
    application.reset();
    FreeProcessSingletons();
    return 0;
}
