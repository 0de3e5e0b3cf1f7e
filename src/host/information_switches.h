#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace lumbra::inline host {

// The switches a Linux user tries first. A screensaver host never passes
// them, so they are free to print and end without opening a window.
enum class InformationSwitch { None, Help, Version };

// Looks at the first argument only (program name excluded): "--help" and
// "-h" ask for help, "--version" for the version. Anything else is None.
InformationSwitch findInformationSwitch(const std::vector<std::string>& arguments);

// "Lumbra Screensaver <version>".
std::string versionLine();

// The switches, where the settings file lives and where error logs go.
void writeUsage(std::ostream& out, const std::string& settingsFile, const std::string& errorLogFolder);

} // namespace lumbra::inline host
