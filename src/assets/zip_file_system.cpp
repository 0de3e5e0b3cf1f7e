/*
 * Finds and reads files by name in an ordered stack of zip archives and unpacked folders, with a
 * plain folder on disk behind them. One reader stands for one zip or folder; a lookup gives an
 * entry index, which is then used to extract the entry or ask its size. A general search runs from
 * the last archive added back to the first, so later archives hide earlier ones, and skips
 * disabled ones. Callers address archives by their position in the stack, so the order of adding
 * matters.
 */
#include "assets/zip_file_system.h"

#include "assets/folder_archive.h"
#include "assets/paths.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "platform/data_folder.h"

#include <algorithm>
#include <stdexcept>
#include <zip.h>

// A path that is neither a folder nor a file leaves the reader empty, and lookups in it find
// nothing. A file that libzip cannot open throws, which AddArchive turns into a log entry.
TZipReader::TZipReader(const std::string& fileName)
{
    if (FolderExists(fileName))
        Unpacked = std::make_unique<TFolderArchive>(fileName);
    if (!FileExists(fileName))
        return;
    int error = 0;
    Archive = zip_open(fileName.c_str(), ZIP_RDONLY, &error);
    if (!Archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        // Copied into a string before zip_error_fini frees the text.
        std::string reason = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw std::runtime_error("Unable to open archive: <" + fileName + "> " + reason);
    }
}

TZipReader::~TZipReader()
{
    // Closes without writing anything back; the archive was opened read-only.
    if (Archive)
        zip_discard(Archive);
}

std::int32_t TZipReader::FindEntry(const std::string& name) const
{
    if (Unpacked)
        return Unpacked->FindEntry(name);
    if (!Archive || name.empty())
        return -1;
    // Letter case is ignored. libzip counts entries in 64 bits, so an index beyond 32 bits is
    // treated as not found instead of being cut down to another entry's number.
    zip_int64_t index = zip_name_locate(Archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0 || index > INT32_MAX)
        return -1;
    return static_cast<std::int32_t>(index);
}

bool TZipReader::Extract(std::int32_t index, std::string& out, std::uint64_t maxSize) const
{
    maxSize = std::min<std::uint64_t>(maxSize, MaxAssetFileSize);
    if (Unpacked)
        return Unpacked->Extract(index, out, maxSize);
    if (!Archive || index < 0)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(Archive, index, 0, &stat) != 0)
        return false;
    // The stated size only sizes the first allocation; a hostile archive may
    // lie about it, so reading stops at the real end of the data or the cap.
    std::uint64_t expected = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    // Refused before any memory is reserved; an entry of exactly maxSize bytes still passes.
    if (expected > maxSize)
        return false;
    zip_file_t* file = zip_fopen_index(Archive, index, 0);
    if (!file)
        return false;
    // Gathered apart from out, so a read that fails halfway adds nothing to the caller's string.
    std::string data;
    data.reserve(static_cast<std::size_t>(expected));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // Checked before appending: with a limit of 100000, a first block of 65536 bytes is kept
        // and a second full one, making 131072, ends the read as failed.
        if (data.size() + static_cast<std::uint64_t>(got) > maxSize) {
            ok = false;
            break;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    // Data shorter or longer than the stated size counts as damaged, even when libzip reported no
    // error.
    if (!ok || ((stat.valid & ZIP_STAT_SIZE) && data.size() != stat.size))
        return false;
    out += data;
    return true;
}

std::optional<std::uint64_t> TZipReader::EntrySize(std::int32_t index) const
{
    if (Unpacked)
        return Unpacked->EntrySize(index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!Archive || index < 0 || zip_stat_index(Archive, index, 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    return stat.size;
}

TMC_ZIPFileSystem::TMC_ZIPFileSystem(const std::string& folder) : Folder(folder) {}

TMC_ZIPFileSystem::~TMC_ZIPFileSystem()
{
    Clear();
}

bool TMC_ZIPFileSystem::AddArchive(const std::string& fileName)
{
    // Opened first, so that a failure leaves the list as it was.
    std::shared_ptr<TZipReader> reader;
    try {
        reader = std::make_shared<TZipReader>(fileName);
    } catch (const std::runtime_error& error) {
        AddToErrorLog(error.what(), false);
        return false;
    }
    // The first slot without a reader is filled before the list grows, so a new archive does not
    // always land at the end.
    TMCZip* slot = nullptr;
    for (TMCZip& zip : Zips) {
        if (!zip.Archive) {
            slot = &zip;
            break;
        }
    }
    if (!slot)
        slot = &Zips.emplace_back();
    slot->Archive = std::move(reader);
    slot->FileName = fileName;
    slot->Disabled = false;
    return true;
}

bool TMC_ZIPFileSystem::AddArchiveKeepingPlace(const std::string& fileName)
{
    if (AddArchive(fileName))
        return true;
    // The empty reader finds nothing but is not null, so AddArchive will not reuse this slot and
    // the archives after it keep their positions.
    TMCZip& place = Zips.emplace_back();
    place.Archive = std::make_shared<TZipReader>();
    place.FileName = fileName;
    return false;
}

void TMC_ZIPFileSystem::Clear()
{
    Zips.clear();
}

// Leaves item untouched when the index is out of range.
void TMC_ZIPFileSystem::GetItem(std::int32_t index, TMCZip& item) const
{
    if (index >= 0 && index < Count())
        item = Zips[static_cast<std::size_t>(index)];
}

void TMC_ZIPFileSystem::SetDisabled(std::int32_t index, bool value)
{
    if (index >= 0 && index < Count())
        Zips[static_cast<std::size_t>(index)].Disabled = value;
}

// An empty result means the name is refused. The test goes by the text alone: "a/../b" is refused
// although it stays inside the folder, while "a..b" passes.
std::string TMC_ZIPFileSystem::FolderPath(const std::string& name) const
{
    // Names are archive names; one that climbs out of the folder or is
    // absolute is never a file of the folder.
    if (name.empty() || name.front() == '/' || name == ".." || name.rfind("../", 0) == 0 ||
        name.find("/../") != std::string::npos ||
        (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0))
        return {};
    return DataReadPath(WithTrailingSlash(Folder) + name);
}

// Index -1 searches the enabled archives; an index of 0 or more asks that archive alone, even when
// it is disabled, which lets a disabled pack still show its own files. Other values, such as -2,
// go straight to the folder.
TZipFileLocation TMC_ZIPFileSystem::Find(const std::string& name, std::int32_t index) const
{
    TZipFileLocation result;
    if (index == -1) {
        for (std::int32_t i = Count() - 1; i >= 0; --i) {
            const TMCZip& zip = Zips[static_cast<std::size_t>(i)];
            if (!zip.Archive || zip.Disabled)
                continue;
            result.EntryIndex = zip.Archive->FindEntry(name);
            if (result.EntryIndex >= 0) {
                result.ArchiveIndex = i;
                return result;
            }
        }
    } else if (index >= 0 && index < Count()) {
        const TMCZip& zip = Zips[static_cast<std::size_t>(index)];
        if (zip.Archive) {
            result.EntryIndex = zip.Archive->FindEntry(name);
            if (result.EntryIndex >= 0) {
                result.ArchiveIndex = index;
                return result;
            }
        }
    }
    // Reached also when the one archive asked for lacks the name, so a caller that wants that
    // archive's own file must compare ArchiveIndex.
    std::string path = FolderPath(name);
    // The 1 only marks the file as found; folder files are read by name, not by entry.
    if (!path.empty() && FileExists(path))
        result.EntryIndex = 1;
    return result;
}

namespace
{
// Why an entry of maxSize at most was not read, when its stated size tells; empty otherwise.
std::string SizeReason(std::optional<std::uint64_t> size, std::uint64_t maxSize)
{
    // With a limit of 65536 and a stated size of 70000 this gives " (larger than 65536 bytes)".
    return size && *size > maxSize ? " (larger than " + std::to_string(maxSize) + " bytes)" : std::string();
}
} // namespace

bool TMC_ZIPFileSystem::ReadFile(const std::string& name, std::string& stream, std::int32_t index,
                                 std::uint64_t maxSize) const
{
    TZipFileLocation location = Find(name, index);
    if (location.EntryIndex < 0)
        return false;
    if (location.ArchiveIndex == -1)
        return ReadFromFolder(name, stream, maxSize);
    const TMCZip& zip = Zips[static_cast<std::size_t>(location.ArchiveIndex)];
    if (!zip.Archive->Extract(location.EntryIndex, stream, maxSize)) {
        AddToErrorLog("Unable to read: <" + zip.FileName + ":" + name + ">" +
                          SizeReason(zip.Archive->EntrySize(location.EntryIndex), maxSize),
                      false);
        return false;
    }
    return true;
}

bool TMC_ZIPFileSystem::ReadFromFolder(const std::string& name, std::string& stream,
                                       std::uint64_t maxSize) const
{
    std::string path = FolderPath(name);
    if (path.empty() || !FileExists(path))
        return false;
    // Only a refusal over size is logged here; a file that cannot be opened or read gives false
    // without an entry.
    const TAssetFileRead result = AppendAssetFile(path, stream, maxSize);
    if (result == TAssetFileRead::SizeRefused)
        AddToErrorLog("Unable to read: <" + path + ">", false);
    return result == TAssetFileRead::Read;
}

// Appends the whole file or nothing. The caller's limit can lower MaxAssetFileSize but not raise
// it, and a file whose size cannot be told is refused like one that is too large.
TAssetFileRead AppendAssetFile(const std::string& path, std::string& out, std::uint64_t maxSize)
{
    std::string data;
    switch (ReadWholeFile(path, data, std::min<std::uint64_t>(maxSize, MaxAssetFileSize))) {
    case TWholeFileRead::Read:
        out += data;
        return TAssetFileRead::Read;
    case TWholeFileRead::NoSize:
    case TWholeFileRead::TooLarge:
        return TAssetFileRead::SizeRefused;
    case TWholeFileRead::CannotOpen:
    case TWholeFileRead::ReadFailed:
        break;
    }
    return TAssetFileRead::Failed;
}
