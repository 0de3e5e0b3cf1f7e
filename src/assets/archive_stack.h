#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_layout.h"
#include "platform/text_and_files.h"

struct zip;

namespace lumbra::inline assets {

// Largest entry or folder file the system reads into memory: the limit of
// every whole-file read.
constexpr std::uint64_t kMaxAssetFileSize = kMaxWholeFileSize;

class FolderArchive;

// One open zip archive, read-only, or an unpacked pack's folder read alike.
// An archive file that does not exist gives a reader with no entries, so that it still takes its place (and
// its index) among the mounted archives.
class ArchiveReader
{
public:
    // Throws std::runtime_error when the file exists but is no readable zip archive.
    explicit ArchiveReader(const std::string& fileName);
    // A reader with no entries: the place of an archive that could not be opened.
    ArchiveReader() = default;
    ~ArchiveReader();
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;

    // The entry's index, matching the name ignoring letter case; -1 when absent.
    std::int32_t findEntry(const std::string& name) const;
    // Appends the entry's uncompressed bytes to out; false (out untouched)
    // when it cannot be read in full, fails its checksum or holds more than
    // maxSize bytes (reading stops there, whatever the archive states).
    bool extract(std::int32_t index, std::string& out, std::uint64_t maxSize = kMaxAssetFileSize) const;
    // The entry's uncompressed size as the archive states it (a file's size
    // in a folder); nothing when it is not known.
    std::optional<std::uint64_t> entrySize(std::int32_t index) const;
    bool isOpen() const { return m_archive != nullptr || m_unpacked != nullptr; }

private:
    ::zip* m_archive = nullptr;
    std::unique_ptr<FolderArchive> m_unpacked;
};

// One mounted archive.
struct MountedArchive {
    std::string fileName;
    std::shared_ptr<ArchiveReader> archive; // absent in a free slot
    bool disabled = false;
};

struct EntryLocation {
    std::int32_t archiveIndex = -1;
    std::int32_t entryIndex = -1;
};

// One lookup over the mounted archives (newest first) and a plain folder
// as the last resort. An archive index of -1 means every enabled archive;
// any index below -1 means the folder alone.
class ArchiveStack
{
public:
    explicit ArchiveStack(const std::string& folder);
    ~ArchiveStack();
    ArchiveStack(const ArchiveStack&) = delete;
    ArchiveStack& operator=(const ArchiveStack&) = delete;

    // Mounts an archive; it gets the next index. A missing file mounts an
    // archive that finds nothing. A file that is no readable zip archive is
    // reported ("Unable to open archive: <path> reason") and left out, so
    // the other sources still serve; the result is false then.
    bool mount(const std::string& fileName);
    // mount, except that a file that cannot be opened (reported there)
    // still takes the next index, as an archive that finds nothing, so that a
    // list whose row r stands for archive r stays in step.
    bool mountKeepingPlace(const std::string& fileName);
    void clear();
    std::int32_t count() const { return static_cast<std::int32_t>(m_zips.size()); }
    // A copy of the archive mounted at index; an empty one (no archive) for
    // an index outside the stack.
    MountedArchive mounted(std::int32_t index) const;
    void setDisabled(std::int32_t index, bool value);

    EntryLocation find(const std::string& name, std::int32_t index = -1) const;
    // Appends the file's bytes to stream; false (stream untouched) when the
    // file is found nowhere or cannot be read. A file larger than maxSize is
    // not read, and reported as such.
    bool readFile(const std::string& name, std::string& stream, std::int32_t index = -1,
                  std::uint64_t maxSize = kMaxAssetFileSize) const;
    bool readFromFolder(const std::string& name, std::string& stream,
                        std::uint64_t maxSize = kMaxAssetFileSize) const;

    const std::string& folder() const { return m_folder; }

    // What the stack holds of the game; start-up's mounting and the dialog's
    // pack list set it, the menu backdrop reads it. Clear leaves it alone.
    MountedGame mountedGame;

private:
    std::string folderPath(const std::string& name) const;

    std::vector<MountedArchive> m_zips;
    std::string m_folder;
};

// How reading a file of the folder or of an unpacked pack went.
enum class AssetReadStatus { Read, SizeRefused, Failed };
// Appends the whole file at path to out, unless its size cannot be read or
// exceeds maxSize (SizeRefused) or it cannot be read (Failed).
AssetReadStatus appendAssetFile(const std::string& path, std::string& out,
                               std::uint64_t maxSize = kMaxAssetFileSize);

} // namespace lumbra::inline assets
