#include "host/entry.h"

#include "audio/sound_thread.h"
#include "diag/error_log.h"
#include "engine/app_context.h"
#include "engine/engine_setup.h"
#include "engine/scene_table.h"
#include "host/command_line.h"
#include "host/hack_options.h"
#include "host/information_switches.h"
#include "host/lumbra_application.h"
#include "host/run_modes.h"
#include "platform/app_paths.h"
#include "platform/data_folder.h"
#include "platform/instance_lock.h"
#include "platform/process_args.h"
#include "platform/random.h"
#include "platform/termination_signals.h"
#include "platform/x11_windows.h"
#include "settings/settings.h"

#include "lumbra_version.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace {
const char* const AppTitle = "Lumbra Screensaver";
const char* const AppId = "SSLUMBRA";
const char* const LockName = "Lumbra Screensaver";

// Logs are state, kept where Linux keeps it; without a home, beside the executable.
std::string ErrorLogFolder()
{
    const std::string state = userStateFolder();
    return state.empty() ? ExecutableFolder() + "Logs/ErrorLogs/"
                         : WithTrailingSlash(state) + "lumbra/errorlogs/";
}

// The process's log, kept by the entry for the run. Reports come from any
// thread and before and after the context exists, so the sink ErrorLog
// reaches it process-wide while it is open.
class ProcessErrorLog
{
public:
    ProcessErrorLog() = default;
    ProcessErrorLog(const ProcessErrorLog&) = delete;
    ProcessErrorLog& operator=(const ProcessErrorLog&) = delete;
    ~ProcessErrorLog() { close(); }

    TSOFT_ErrorLog& open()
    {
        log.emplace(AppTitle, ErrorLogFolder(), AppId, LumbraVersion);
        ErrorLog = &*log;
        return *log;
    }
    // Freeing the log writes what it collected.
    void close()
    {
        if (!log)
            return;
        log.reset();
        ErrorLog = nullptr;
    }

private:
    std::optional<TSOFT_ErrorLog> log;
};

// Where the settings are saved: the data folder's file, or the user's copy
// when the data folder is an installed one.
std::string UserSettingsFile()
{
    return WritesGoToUserDataFolder() ? UserDataFolder() + "SSConfig.cfg" : SettingsFilePath();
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
    ProcessErrorLog log;
    TSOFT_ErrorLog& opened = log.open();
    AddToErrorLog("Startup - " + message, false);
    opened.WriteLog(false);
    log.close();
    return true;
}
} // namespace

int LumbraMain(int argc, char** argv, const TTimerClock& frameClock)
{
    SetProcessArguments(argc, argv);
    switch (FindInformationSwitch(ProcessArguments())) {
    case TInformationSwitch::Help:
        WriteUsage(std::cout, UserSettingsFile(), ErrorLogFolder());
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
    // From here on a host's SIGTERM, even during start-up, ends the run as a close does.
    InstallTerminationSignals();
    const bool hack = IsHackCommandLine(ProcessArguments());
    ProcessErrorLog log;
    AppContext context(
        {.music = true, .imagesFolder = AppDataFolder() + "Images/", .frameClock = frameClock});

    log.open();

    // A pass every 10 ms costs well under 1 % of a core while a song plays.
    context.music->musicPause().busyWait = false;
    context.music->musicPause().milliseconds = 10;

    // Hack processes run one per monitor, all drawing: for them the lock
    // only decides which one plays the music.
    TInstanceLock instanceLock(LockName);
    if (!instanceLock.Acquired() && !hack) {
        log.close();
        return 0;
    }

    std::unique_ptr<TLumbraApplication> application;
    int status = 0;
    try {
        std::uint8_t RunMode = RunModeConfigure;
        std::int64_t PreviewHostWindow = 0;
        THackOptions hackOptions;
        try {
            Randomize();
            application = std::make_unique<TLumbraApplication>(argc, argv);
            QApplication::setApplicationName(AppTitle);
            application->SetExceptionHandlerInstalled(true);
            LoadSettings(context.settings, context.textureSwitches, AllSceneOptions());
            if (hack) {
                hackOptions = ParseHackOptions(ProcessArguments(), std::getenv("XSCREENSAVER_WINDOW"));
                ApplyHackOptions(context.settings, hackOptions);
                if (!instanceLock.Acquired())
                    context.settings.Music = false;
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
        bool skip = !hack && RunMode != RunModeConfigure && context.settings.CloseOnFullScreen &&
                    ForegroundIsFullScreen();
        // A signal during start-up ends the run before any window opens.
        if (TerminationRequested())
            skip = true;
        if (hack && !skip) {
            RunHackMode(*application, context, hackOptions);
        } else if (!skip) {
            switch (RunMode) {
            case RunModeShow:
                RunShowMode(*application, context);
                break;
            case RunModeConfigure:
                RunConfigMode(*application, context);
                break;
            case RunModePreview:
                // The host's preview keeps no error log.
                application->SetExceptionHandlerInstalled(false);
                log.close();
                RunPreviewMode(*application, context, PreviewHostWindow);
                break;
            }
        }
    } catch (const TFatalError&) {
        // Reported already; the run modes have shut the engine down on the way here.
        status = 1;
    }
    if ((application && application->RunFailed()) || (ErrorLog && ErrorLog->FatalRaised()))
        status = 1;

    // The lock goes before the log's message box, so that a new start is
    // not refused while the box waits for the user.
    instanceLock.Release();
    log.close();
    application.reset();
    // The context's services go last, in the reverse of their making.
    return status;
}
