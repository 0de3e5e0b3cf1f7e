#include "host/entry.h"

#include "assets/zip_file_system.h"
#include "audio/my_sleep.h"
#include "diag/error_log.h"
#include "host/command_line.h"
#include "host/information_switches.h"
#include "host/lumbra_application.h"
#include "host/process_singletons.h"
#include "host/run_modes.h"
#include "platform/app_paths.h"
#include "platform/instance_lock.h"
#include "platform/process_args.h"
#include "platform/random.h"
#include "platform/x11_windows.h"
#include "settings/settings.h"

#include "lumbra_version.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace {
const char* const AppTitle = "Lumbra Screensaver";
const char* const AppId = "SSLUMBRA";
const char* const LockName = "Lumbra Screensaver";

void FreeErrorLog()
{
    // Freeing the log writes what it collected.
    delete ErrorLog;
    ErrorLog = nullptr;
}

std::string ErrorLogFolder()
{
    return GetAppDataFolder() + "/sslumbra/errorlogs/";
}

// Qt ends the process with an abort when it cannot reach its display, so the
// X display is tried first and its absence told in one line. The error log
// keeps it too, written without a message box: there is nowhere to show one.
bool XDisplayMissing()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0)
        return false;
    if (X11DisplayAvailable())
        return false;
    const char* display = std::getenv("DISPLAY");
    const std::string message = (display && *display)
                                    ? std::string("cannot open the X display \"") + display + "\""
                                    : std::string("cannot open the X display: DISPLAY is not set");
    std::cerr << "lumbra: " << message << "\n";
    ErrorLog = new TSOFT_ErrorLog(AppTitle, ErrorLogFolder(), AppId, LumbraVersion);
    AddToErrorLog("Startup - " + message, false);
    ErrorLog->WriteLog(false);
    FreeErrorLog();
    return true;
}
} // namespace

int LumbraMain(int argc, char** argv)
{
    SetProcessArguments(argc, argv);
    switch (FindInformationSwitch(ProcessArguments())) {
    case TInformationSwitch::Help:
        WriteUsage(std::cout, SettingsFilePath(), ErrorLogFolder());
        return 0;
    case TInformationSwitch::Version:
        std::cout << VersionLine() << "\n";
        return 0;
    case TInformationSwitch::None:
        break;
    }
    // Before the singletons: the audio device is not worth opening then.
    if (XDisplayMissing())
        return 1;
    CreateProcessSingletons();

    ErrorLog = new TSOFT_ErrorLog(AppTitle, ErrorLogFolder(), AppId, LumbraVersion);

    // A pass every 10 ms costs well under 1 % of a core while a song plays.
    MySleepBusyWait = false;
    MySleepLength = 10;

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
