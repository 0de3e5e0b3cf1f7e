#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Most entries (files and folders) and levels of folders read below an
// unpacked pack; a real pack has a few thousand files a few levels deep.
constexpr std::size_t MaxFolderPackEntries = 65536;
constexpr int MaxFolderPackDepth = 16;

// An unpacked pack (a folder laid out like the archive it replaces), read
// through the same lookup as the archives: names with "/" between folders,
// matched ignoring letter case as names inside archives are.
class TFolderArchive
{
public:
    // Lists the files at the top of folder (all a pack list asks for:
    // "pack.txt", "pack.png", …); the files below are listed at the first
    // lookup of a name with a folder in it. Every file is known by its name
    // as written there; links to folders below the top are not followed.
    // Listing stops after maxEntries entries and maxDepth levels of folders,
    // which is reported.
    explicit TFolderArchive(const std::string& folder, std::size_t maxEntries = MaxFolderPackEntries,
                            int maxDepth = MaxFolderPackDepth);

    std::int32_t FindEntry(const std::string& name) const;
    // Appends the file's bytes to out; false (out untouched) when it cannot
    // be read or exceeds maxSize.
    bool Extract(std::int32_t index, std::string& out, std::uint64_t maxSize) const;
    std::optional<std::uint64_t> EntrySize(std::int32_t index) const;

private:
    void ListTop();
    // Lists every file below the top, once; the lookups are const, so the lists are mutable.
    void ListBelowTop() const;
    // Adds a file by its name below the folder, unless a name that differs only in case came first.
    void Add(const std::string& name) const;
    const std::string* NameAt(std::int32_t index) const;

    std::string Folder; // ends with "/"
    std::size_t MaxEntries;
    int MaxDepth;
    mutable bool ListedBelowTop = false;
    mutable std::vector<std::string> Names;
    mutable std::unordered_map<std::string, std::int32_t> ByLowerName;
};
