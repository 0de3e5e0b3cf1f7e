#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumbra::inline assets {

// Most entries (files and folders) and levels of folders read below an
// unpacked pack; a real pack has a few thousand files a few levels deep.
constexpr std::size_t kMaxFolderPackEntries = 65536;
constexpr int kMaxFolderPackDepth = 16;

// An unpacked pack (a folder laid out like the archive it replaces), read
// through the same lookup as the archives: names with "/" between folders,
// matched ignoring letter case as names inside archives are.
class FolderArchive
{
public:
    // Lists the files at the top of folder (all a pack list asks for:
    // "pack.txt", "pack.png", …); the files below are listed at the first
    // lookup of a name with a folder in it. Every file is known by its name
    // as written there; links to folders below the top are not followed.
    // Listing stops after maxEntries entries and maxDepth levels of folders,
    // which is reported.
    explicit FolderArchive(const std::string& folder, std::size_t maxEntries = kMaxFolderPackEntries,
                            int maxDepth = kMaxFolderPackDepth);

    std::int32_t findEntry(const std::string& name) const;
    // Appends the file's bytes to out; false (out untouched) when it cannot
    // be read or exceeds maxSize.
    bool extract(std::int32_t index, std::string& out, std::uint64_t maxSize) const;
    std::optional<std::uint64_t> entrySize(std::int32_t index) const;

private:
    void listTop();
    // Lists every file below the top, once; the lookups are const, so the lists are mutable.
    void listBelowTop() const;
    // Adds a file by its name below the folder, unless a name that differs only in case came first.
    void add(const std::string& name) const;
    const std::string* nameAt(std::int32_t index) const;

    std::string m_folder; // ends with "/"
    std::size_t m_maxEntries;
    int m_maxDepth;
    mutable bool m_listedBelowTop = false;
    mutable std::vector<std::string> m_names;
    mutable std::unordered_map<std::string, std::int32_t> m_byLowerName;
};

} // namespace lumbra::inline assets
