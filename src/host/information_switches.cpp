#include "host/information_switches.h"

#include "lumbra_version.h"

TInformationSwitch FindInformationSwitch(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return TInformationSwitch::None;
    const std::string& first = arguments[0];
    if (first == "--help" || first == "-h")
        return TInformationSwitch::Help;
    if (first == "--version")
        return TInformationSwitch::Version;
    return TInformationSwitch::None;
}

std::string VersionLine()
{
    return std::string("Lumbra Screensaver ") + LumbraVersion;
}

void WriteUsage(std::ostream& out, const std::string& settingsFile, const std::string& errorLogFolder)
{
    out << VersionLine() << "\n"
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
        << "Settings file:    " << settingsFile << "\n"
        << "Error logs go to: " << errorLogFolder << "\n";
}
