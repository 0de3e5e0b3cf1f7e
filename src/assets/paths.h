#pragma once
#include <string>

// Path rules shared by every part of the system. Paths are native ("/"
// between folders); a folder path ends with "/".

// withTrailingSlash, relativePath, lowerCaseAscii and sameTextAscii, used
// with paths, live with the platform's text and path helpers.
#include "platform/text_and_files.h"

namespace lumbra::inline assets {

// The path without its extension: everything from the last "." that follows
// the last "/". A path without such a "." is returned whole.
std::string withoutExtension(const std::string& path);

// The extension of the path including its ".", or empty (the part that
// withoutExtension cuts off).
std::string fileExtension(const std::string& path);

// The last component of a path (after the last "/").
std::string fileName(const std::string& path);

// True when the path begins with "/".
bool isAbsolutePath(const std::string& path);

// The path itself when absolute, otherwise the folder that holds the data
// folder (installFolder) + path, where a file of the data folder is the user's
// copy when there is one (see platform/data_folder.h).
std::string makeAbsolutePath(const std::string& path);

// The path relative to base: when the path begins with base (compared
// ignoring letter case), the rest of it, else the path unchanged. Without a
// base the folder that holds the data folder (installFolder) is used.
std::string makeRelativePath(const std::string& path);
std::string makeRelativePath(const std::string& path, const std::string& base);

} // namespace lumbra::inline assets
