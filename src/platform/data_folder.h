#pragma once
#include <string>

namespace lumbra::inline platform {

// Where the data folder "Lumbra_Data/" is, and where its files are read
// and written. Two layouts:
//  - portable (a build folder, an unpacked archive): "Lumbra_Data/" beside
//    the executable, read and written in place when it can be written;
//  - installed: the executable in <prefix>/libexec/xscreensaver/ and the
//    data in <prefix>/share/lumbra/Lumbra_Data/, read-only. Then every file
//    written goes to the user's copy, $XDG_DATA_HOME/lumbra/Lumbra_Data/,
//    and every read looks there first.

// The folder that holds "Lumbra_Data/", ending with "/": the executable's
// folder when "Lumbra_Data/" is beside it, else <prefix>/share/lumbra/
// found from the executable's resolved place (../../share/lumbra/ from
// libexec/xscreensaver/) when that holds one, else the executable's folder.
// Worked out once for each executable folder (see executableFolder) and then
// remembered; thread-safe.
std::string installFolder();

// installFolder() + "Lumbra_Data/".
std::string installedDataFolder();

// The user's copy of the data folder: $XDG_DATA_HOME/lumbra/Lumbra_Data/
// (default ~/.local/share/…); empty when there is no home.
std::string userDataFolder();

// True when files written go to the user's copy: the data folder is an
// installed one, or cannot be written.
bool writesGoToUserDataFolder();

// The file to read for path: for a path inside the data folder while writes
// go to the user's copy, the user's file when it exists; otherwise path.
std::string dataReadPath(const std::string& path);

// The file to write for path: for a path inside the data folder while
// writes go to the user's copy, the user's file (its folders are made);
// otherwise path.
std::string dataWritePath(const std::string& path);

} // namespace lumbra::inline platform
