#include "host/entry.h"

#include "assets/zip_file_system.h"
#include "audio/my_sleep.h"
#include "diag/error_log.h"
#include "host/command_line.h"
#include "host/hack_options.h"
#include "host/lumbra_application.h"
#include "host/process_singletons.h"
#include "host/run_modes.h"
#include "platform/app_paths.h"
#include "platform/instance_lock.h"
#include "platform/process_args.h"
#include "platform/random.h"
#include "platform/termination_signals.h"
#include "platform/x11_windows.h"
#include "settings/settings.h"
#include "platform/data_folder.h"

#include <cstdlib>
#include <exception>
#include <iostream>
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
    // First of all: a host's SIGTERM during start-up must still end the run as a close does.
    InstallTerminationSignals();
    const bool hack = IsHackCommandLine(ProcessArguments());
    CreateProcessSingletons();

    ErrorLog = new TSOFT_ErrorLog(AppTitle, GetAppDataFolder() + "/sslumbra/errorlogs/", AppId, AppVersion);

    MySleepBusyWait = false;
    MySleepLength = 1;

    // Hack processes run one per monitor, all drawing: for them the lock
    // only decides which one plays the music.
    TInstanceLock instanceLock(LockName);
    if (!instanceLock.Acquired() && !hack) {
        FreeErrorLog();
        return 0;
    }

    ZipFileSystem = new TMC_ZIPFileSystem(AppDataFolder() + "Images/");

    std::unique_ptr<TLumbraApplication> application;
    std::uint8_t RunMode = RunModeConfigure;
    std::int64_t PreviewHostWindow = 0;
    THackOptions hackOptions;
    try {
        Randomize();
        application = std::make_unique<TLumbraApplication>(argc, argv);
        QApplication::setApplicationName(AppTitle);
        application->SetExceptionHandlerInstalled(true);
        LoadSettings();
        if (hack) {
            hackOptions = ParseHackOptions(ProcessArguments(), std::getenv("XSCREENSAVER_WINDOW"));
            ApplyHackOptions(hackOptions);
            if (!instanceLock.Acquired())
                SaverSettings.Music = false;
        } else {
            ParseCommandLine(ProcessArguments(), RunMode, PreviewHostWindow);
        }
    } catch (const std::exception& error) {
        // A host shows a program's standard error, not our log folder.
        if (hack)
            std::cerr << "lumbra: " << error.what() << std::endl;
        AddToErrorLog(std::string("Startup - ") + error.what(), true);
    }

    // The host decides when a hack runs; a full-screen foreground is its business.
    bool skip = !hack && RunMode != RunModeConfigure && SaverSettings.CloseOnFullScreen && ForegroundIsFullScreen();
    // A signal during start-up ends the run before any window opens.
    if (TerminationRequested())
        skip = true;
    if (hack && !skip) {
        RunHackMode(*application, hackOptions);
    } else if (!skip) {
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
