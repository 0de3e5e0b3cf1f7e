#include "host/entry.h"

#include "audio/music_thread.h"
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
#include "platform/wayland/wayland_session.h"
#include "platform/x11_windows.h"
#include "settings/settings.h"

#include "lumbra_version.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace lumbra::inline host {

namespace {
const char* const kAppTitle = "Lumbra Screensaver";
const char* const kAppId = "SSLUMBRA";
const char* const kLockName = "Lumbra Screensaver";

// Logs are state, kept where Linux keeps it; without a home, beside the executable.
std::string errorLogFolder()
{
    const std::string state = userStateFolder();
    return state.empty() ? executableFolder() + "Logs/ErrorLogs/"
                         : withTrailingSlash(state) + "lumbra/errorlogs/";
}

// The process's log, kept by the entry for the run. Reports come from any
// thread and before and after the context exists, so the sink errorLog
// reaches it process-wide while it is open.
class ProcessErrorLog
{
public:
    ProcessErrorLog() = default;
    ProcessErrorLog(const ProcessErrorLog&) = delete;
    ProcessErrorLog& operator=(const ProcessErrorLog&) = delete;
    ~ProcessErrorLog() { close(); }

    ErrorLog& open()
    {
        m_log.emplace(kAppTitle, errorLogFolder(), kAppId, LumbraVersion);
        errorLog = &*m_log;
        return *m_log;
    }
    // Freeing the log writes what it collected.
    void close()
    {
        if (!m_log)
            return;
        // No report may reach the log while or after it goes.
        errorLog = nullptr;
        m_log.reset();
    }

private:
    std::optional<ErrorLog> m_log;
};

// Where the settings are saved: the data folder's file, or the user's copy
// when the data folder is an installed one.
std::string userSettingsFile()
{
    return writesGoToUserDataFolder() ? userDataFolder() + "SSConfig.cfg" : settingsFilePath();
}

// Qt ends the process with an abort when it cannot reach its display, so the
// X display is tried first and its absence told in one line. The error log
// keeps it too, written without a message box: there is nowhere to show one.
bool xDisplayMissing()
{
    // A native Wayland client needs no X display.
    if (waylandSessionWanted(processArguments()))
        return false;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0)
        return false;
    if (x11DisplayAvailable())
        return false;
    const char* display = std::getenv("DISPLAY");
    const std::string message = (display && *display)
                                    ? std::string("cannot open the X display \"") + display + "\""
                                    : std::string("cannot open the X display: DISPLAY is not set");
    std::cerr << "lumbra: " << message << "\n";
    ProcessErrorLog log;
    ErrorLog& opened = log.open();
    reportProblem("Startup - " + message, false);
    opened.writeLog(false);
    log.close();
    return true;
}
} // namespace

int runLumbra(int argc, char** argv, const TimerSource& frameClock)
{
    setProcessArguments(argc, argv);
    switch (findInformationSwitch(processArguments())) {
    case InformationSwitch::Help:
        writeUsage(std::cout, userSettingsFile(), errorLogFolder());
        return 0;
    case InformationSwitch::Version:
        std::cout << versionLine() << "\n";
        return 0;
    case InformationSwitch::None:
        break;
    }
    // Before the singletons: the audio device is not worth opening then.
    if (xDisplayMissing())
        return 1;
    // From here on a host's SIGTERM, even during start-up, ends the run as a close does.
    installTerminationSignals();
    const bool hack = isHackCommandLine(processArguments());
    const bool wayland = waylandSessionWanted(processArguments());
    // A scene process that show mode started for another Wayland output.
    std::optional<std::uint32_t> waylandOutput;
    try {
        waylandOutput = waylandOutputArgument(processArguments());
    } catch (const std::exception& error) {
        std::cerr << "lumbra: " << error.what() << std::endl;
        return 1;
    }
    ProcessErrorLog log;
    AppContext context(
        {.music = true, .imagesFolder = installedDataFolder() + "Images/", .frameClock = frameClock});

    log.open();

    // A pass every 10 ms costs well under 1 % of a core while a song plays.
    context.music->musicPause().busyWait = false;
    context.music->musicPause().milliseconds = 10;

    // Hack processes run one per monitor, all drawing: for them the lock
    // only decides which one plays the music.
    InstanceLock instanceLock(kLockName);
    if (!instanceLock.acquired() && !hack && !waylandOutput) {
        log.close();
        return 0;
    }

    std::unique_ptr<LumbraApplication> application;
    int status = 0;
    try {
        std::uint8_t runMode = RunModeConfigure;
        std::int64_t previewHostWindow = 0;
        HackOptions hackOptions;
        try {
            seedRandomFromClock();
            chooseQtPlatformForSession(processArguments());
            application = std::make_unique<LumbraApplication>(argc, argv);
            QApplication::setApplicationName(kAppTitle);
            application->setExceptionHandlerInstalled(true);
            loadSettings(context.settings, context.textureSwitches, allSceneOptions());
            if (waylandOutput) {
                // The main saver plays the music; the other outputs' scenes play none.
                context.settings.music = false;
                runMode = RunModeShow;
            } else if (hack) {
                hackOptions = parseHackOptions(processArguments(), std::getenv("XSCREENSAVER_WINDOW"));
                applyHackOptions(context.settings, hackOptions);
                if (!instanceLock.acquired())
                    context.settings.music = false;
            } else {
                parseCommandLine(processArguments(), runMode, previewHostWindow);
            }
        } catch (const std::exception& error) {
            // A host shows a program's standard error, not our log folder.
            if (hack)
                std::cerr << "lumbra: " << error.what() << std::endl;
            reportProblem(std::string("Startup - ") + error.what(), true);
        }

        // The host decides when a hack runs; a full-screen foreground is its business.
        bool skip = !hack && runMode != RunModeConfigure && context.settings.closeOnFullScreen &&
                    foregroundIsFullScreen();
        // A signal during start-up ends the run before any window opens.
        if (terminationRequested())
            skip = true;
        // Hack mode and a host's preview draw into an X11 window given by id: nothing on Wayland gives one.
        if (wayland && !skip && (hack || runMode == RunModePreview)) {
            std::cerr << "lumbra: " << (hack ? "hack mode" : "the preview (/p)")
                      << " draws into an X11 window and does not run on Wayland; run it under X11 "
                         "(QT_QPA_PLATFORM=xcb, with DISPLAY set)"
                      << std::endl;
            skip = true;
            status = 1;
        }
        if (hack && !skip) {
            runHackMode(*application, context, hackOptions);
        } else if (!skip) {
            switch (runMode) {
            case RunModeShow:
                if (wayland)
                    runWaylandShowMode(*application, context, waylandOutput);
                else
                    runShowMode(*application, context);
                break;
            case RunModeConfigure:
                runConfigMode(*application, context);
                break;
            case RunModePreview:
                // The host's preview keeps no error log.
                application->setExceptionHandlerInstalled(false);
                log.close();
                runPreviewMode(*application, context, previewHostWindow);
                break;
            }
        }
    } catch (const FatalError&) {
        // Reported already; the run modes have shut the engine down on the way here.
        status = 1;
    }
    if ((application && application->runFailed()) || (errorLog.load() && errorLog.load()->fatalRaised()))
        status = 1;

    // The lock goes before the log's message box, so that a new start is
    // not refused while the box waits for the user.
    instanceLock.release();
    log.close();
    application.reset();
    // The context's services go last, in the reverse of their making.
    return status;
}

} // namespace lumbra::inline host
