#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game_layout.h"
#include "platform/text_and_files.h"

// Largest entry or folder file the system reads into memory: the limit of
// every whole-file read.
constexpr std::uint64_t MaxAssetFileSize = MaxWholeFileSize;

class TFolderArchive;

// One open zip archive, read-only, or an unpacked pack's folder read alike.
// An archive file that does not exist gives a reader with no entries, so that it still takes its place (and
// its index) among the mounted archives.
class TZipReader
{
public:
    // Throws std::runtime_error when the file exists but is no readable zip archive.
    explicit TZipReader(const std::string& fileName);
    // A reader with no entries: the place of an archive that could not be opened.
    TZipReader() = default;
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    // The entry's index, matching the name ignoring letter case; -1 when absent.
    std::int32_t FindEntry(const std::string& name) const;
    // Appends the entry's uncompressed bytes to out; false (out untouched)
    // when it cannot be read in full, fails its checksum or holds more than
    // maxSize bytes (reading stops there, whatever the archive states).
    bool Extract(std::int32_t index, std::string& out, std::uint64_t maxSize = MaxAssetFileSize) const;
    // The entry's uncompressed size as the archive states it (a file's size
    // in a folder); nothing when it is not known.
    std::optional<std::uint64_t> EntrySize(std::int32_t index) const;
    bool IsOpen() const { return Archive != nullptr || Unpacked != nullptr; }

private:
    struct zip* Archive = nullptr;
    std::unique_ptr<TFolderArchive> Unpacked;
};

// One mounted archive.
struct TMCZip {
    std::string FileName;
    std::shared_ptr<TZipReader> Archive; // absent in a free slot
    bool Disabled = false;
};

struct TZipFileLocation {
    std::int32_t ArchiveIndex = -1;
    std::int32_t EntryIndex = -1;
};

// One lookup over the mounted archives (newest first) and a plain folder
// as the last resort. An archive index of -1 means every enabled archive;
// any index below -1 means the folder alone.
class TMC_ZIPFileSystem
{
public:
    explicit TMC_ZIPFileSystem(const std::string& folder);
    ~TMC_ZIPFileSystem();
    TMC_ZIPFileSystem(const TMC_ZIPFileSystem&) = delete;
    TMC_ZIPFileSystem& operator=(const TMC_ZIPFileSystem&) = delete;

    // Mounts an archive; it gets the next index. A missing file mounts an
    // archive that finds nothing. A file that is no readable zip archive is
    // reported ("Unable to open archive: <path> reason") and left out, so
    // the other sources still serve; the result is false then.
    bool AddArchive(const std::string& fileName);
    // AddArchive, except that a file that cannot be opened (reported there)
    // still takes the next index, as an archive that finds nothing, so that a
    // list whose row r stands for archive r stays in step.
    bool AddArchiveKeepingPlace(const std::string& fileName);
    void Clear();
    std::int32_t Count() const { return static_cast<std::int32_t>(Zips.size()); }
    // Copies entry index into item when it exists; item is left alone otherwise.
    void GetItem(std::int32_t index, TMCZip& item) const;
    void SetDisabled(std::int32_t index, bool value);

    TZipFileLocation Find(const std::string& name, std::int32_t index = -1) const;
    // Appends the file's bytes to stream; false (stream untouched) when the
    // file is found nowhere or cannot be read. A file larger than maxSize is
    // not read, and reported as such.
    bool ReadFile(const std::string& name, std::string& stream, std::int32_t index = -1,
                  std::uint64_t maxSize = MaxAssetFileSize) const;
    bool ReadFromFolder(const std::string& name, std::string& stream,
                        std::uint64_t maxSize = MaxAssetFileSize) const;

    const std::string& GetFolder() const { return Folder; }

    // What the stack holds of the game; start-up's mounting and the dialog's
    // pack list set it, the menu backdrop reads it. Clear leaves it alone.
    TMountedGame mountedGame;

private:
    std::string FolderPath(const std::string& name) const;

    std::vector<TMCZip> Zips;
    std::string Folder;
};

// How reading a file of the folder or of an unpacked pack went.
enum class TAssetFileRead { Read, SizeRefused, Failed };
// Appends the whole file at path to out, unless its size cannot be read or
// exceeds maxSize (SizeRefused) or it cannot be read (Failed).
TAssetFileRead AppendAssetFile(const std::string& path, std::string& out,
                               std::uint64_t maxSize = MaxAssetFileSize);
