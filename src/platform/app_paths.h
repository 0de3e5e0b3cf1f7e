#pragma once
#include <string>

// Where the system finds itself and the user's folders. Every folder
// returned here ends with "/" unless it is empty.

// withTrailingSlash, which makes every folder path here, lives with the shared
// text and path helpers.
#include "platform/text_and_files.h"

namespace lumbra::inline platform {

// The folder of the running executable, or $LUMBRA_APP_DIR when that is set.
std::string executableFolder();

// The user's application-data folder without a trailing "/": $XDG_DATA_HOME,
// else $HOME/.local/share; empty when neither can be found.
std::string xdgDataHome();

// The user's folder for state that outlives a run (logs) without a trailing
// "/": $XDG_STATE_HOME when it is an absolute path, else $HOME/.local/state;
// empty when neither can be found.
std::string userStateFolder();

// Where the game keeps its folder on this platform: $HOME/.minecraft/.
std::string defaultGameFolder();

// True when a folder (not a file) exists at path.
bool folderExists(const std::string& path);
// True when a regular file exists at path.
bool fileExists(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool makeFolders(const std::string& path);

} // namespace lumbra::inline platform
