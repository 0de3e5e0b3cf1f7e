/*
 * Splits paths at their last dot and slash as plain text, and converts between relative and
 * absolute paths with the install folder as the default base.
 */
#include "assets/paths.h"

#include "platform/app_paths.h"
#include "platform/data_folder.h"

#include <algorithm>

namespace lumbra::inline assets {

std::string withoutExtension(const std::string& path)
{
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder name, so "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string fileExtension(const std::string& path)
{
    // Skips exactly what withoutExtension keeps, so the two results joined give the path again:
    // "a/b.png" splits into "a/b" and ".png".
    return path.substr(withoutExtension(path).size());
}

std::string fileName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isAbsolutePath(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

std::string makeAbsolutePath(const std::string& path)
{
    if (isAbsolutePath(path))
        return path;
    // A file of the data folder is read from the user's copy when there is one.
    return dataReadPath(installFolder() + path);
}

std::string makeRelativePath(const std::string& path)
{
    return makeRelativePath(path, installFolder());
}

std::string makeRelativePath(const std::string& path, const std::string& base)
{
    return relativePath(path, base).value_or(path);
}

} // namespace lumbra::inline assets
