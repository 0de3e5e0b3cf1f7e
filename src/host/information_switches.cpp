/*
 * Recognises the switches that only print text and builds that text. The help opens with the line
 * versionLine gives, so both switches name the same version. The output stream and the two paths
 * are handed in by the caller, so nothing here opens a file or looks up a folder.
 */
#include "host/information_switches.h"

#include "diag/error_log.h"

#include "lumbra_version.h"

namespace lumbra::inline host {

InformationSwitch findInformationSwitch(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return InformationSwitch::None;
    const std::string& first = arguments[0];
    // The whole word has to match, case included: "-H", or "--help" behind another argument, gives
    // None.
    if (first == "--help" || first == "-h")
        return InformationSwitch::Help;
    if (first == "--version")
        return InformationSwitch::Version;
    return InformationSwitch::None;
}

std::string versionLine()
{
    return std::string("Lumbra Screensaver ") + LumbraVersion;
}

void writeUsage(std::ostream& out, const std::string& settingsFile, const std::string& errorLogFolder)
{
    // The hack options listed here are the ones parseHackOptions reads, so an option added there
    // needs its line here too. The number of kept logs is taken from kKeptLogFiles, so the text
    // follows the constant. The paths come last, each on a line of its own, whatever their length.
    out << versionLine() << "\n"
        << "Animated scenes built from your own copy of the block game, with its music.\n"
        << "\n"
        << "Usage: lumbra [SWITCH]\n"
        << "  /s                 show the saver full screen; a click, a key or a mouse\n"
        << "                     movement ends it\n"
        << "  /p <window id>     draw a preview into a child of the given X11 window\n"
        << "  /c, or nothing     configure\n"
        << "  -h, --help         print this help and exit\n"
        << "  --version          print the version and exit\n"
        << "\"-\" may replace \"/\" and the letter may be lower case.\n"
        << "\n"
        << "As an XScreenSaver hack: lumbra --root | --window-id <id> [OPTION...]\n"
        << "  --root             draw into the root window, or into XSCREENSAVER_WINDOW\n"
        << "  --window-id <id>   draw into the given window (hex 0x... or decimal)\n"
        << "  --mode <n>         scene for this run: 0 random, 1 cube, 2 logo, 4 falling\n"
        << "                     blocks, 5 blockfield, 6 mob profile\n"
        << "  --music, --no-music, --game-folder <folder>\n"
        << "                     music and game folder for this run\n"
        << "  --delay <usec>     microseconds from frame to frame (default: vertical\n"
        << "                     sync where offered, else 60 frames a second)\n"
        << "  --samples <n>      samples per pixel for this run: -1 as fits the renderer,\n"
        << "                     0 none, 2, 4 or 8\n"
        << "  --fps              show the frame rate\n"
        << "\n"
        << "Settings file:    " << settingsFile << "\n"
        << "Error logs go to: " << errorLogFolder << "\n"
        << "                  (written when something went wrong; the newest " << kKeptLogFiles
        << " are kept)\n";
}

} // namespace lumbra::inline host
