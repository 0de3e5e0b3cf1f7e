#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// An unpacked pack (a folder laid out like the archive it replaces), read
// through the same lookup as the archives: names with "/" between folders,
// matched ignoring letter case as names inside archives are.
class TFolderArchive
{
public:
    // Lists every file below folder once; links to folders are not followed.
    explicit TFolderArchive(const std::string& folder);

    std::int32_t FindEntry(const std::string& name) const;
    // Appends the file's bytes to out; false (out untouched) when it cannot
    // be read or exceeds MaxAssetFileSize.
    bool Extract(std::int32_t index, std::string& out) const;

private:
    std::string Folder; // ends with "/"
    std::vector<std::string> Names;
    std::unordered_map<std::string, std::int32_t> ByLowerName;
};
