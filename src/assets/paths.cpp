#include "assets/paths.h"

#include "platform/app_paths.h"
#include "platform/data_folder.h"

#include <algorithm>

std::string RemoveFileExt(const std::string& path)
{
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}

std::string ExtractFileExt(const std::string& path)
{
    return path.substr(RemoveFileExt(path).size());
}

std::string ExtractFileName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

std::string MakeAbsolutePath(const std::string& path)
{
    if (IsAbsolutePath(path))
        return path;
    // A file of the data folder is read from the user's copy when there is one.
    return DataReadPath(AppFolder() + path);
}

std::string MakeRelativePath(const std::string& path)
{
    return MakeRelativePath(path, AppFolder());
}

std::string MakeRelativePath(const std::string& path, const std::string& base)
{
    return RelativePath(path, base).value_or(path);
}
