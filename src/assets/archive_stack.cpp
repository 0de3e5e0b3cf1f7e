/*
 * Finds named entries across a list of mounted zip archives and unpacked folders, with one plain
 * folder as the last resort, and reads them. A lookup turns a name into a pair of archive index
 * and entry index; reading passes that pair to the archive's reader, or goes to the plain folder
 * when no archive held the name. Positions in the list are the archive indices callers use, so a
 * failed mount must not shift them. Zip entries and plain files are gathered in a local string and
 * appended to the caller's only once complete.
 */
#include "assets/archive_stack.h"

#include "assets/folder_archive.h"
#include "assets/paths.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "platform/data_folder.h"

#include <algorithm>
#include <stdexcept>
#include <zip.h>

namespace lumbra::inline assets {

ArchiveReader::ArchiveReader(const std::string& fileName)
{
    if (folderExists(fileName))
        m_unpacked = std::make_unique<FolderArchive>(fileName);
    if (!fileExists(fileName))
        return;
    // zip_open returns only an error code here, so the code is wrapped in a zip_error_t to get its
    // text. That text belongs to the wrapper and has to be copied before zip_error_fini releases
    // it.
    int error = 0;
    m_archive = zip_open(fileName.c_str(), ZIP_RDONLY, &error);
    if (!m_archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        std::string reason = zip_error_strerror(&details);
        zip_error_fini(&details);
        throw std::runtime_error("Unable to open archive: <" + fileName + "> " + reason);
    }
}

ArchiveReader::~ArchiveReader()
{
    // zip_discard closes the archive without writing anything back, which suits one opened
    // read-only.
    if (m_archive)
        zip_discard(m_archive);
}

std::int32_t ArchiveReader::findEntry(const std::string& name) const
{
    if (m_unpacked)
        return m_unpacked->findEntry(name);
    if (!m_archive || name.empty())
        return -1;
    // libzip counts entries in 64 bits while callers hold 32, so an index above INT32_MAX is
    // treated as absent instead of being cut to a wrong entry.
    zip_int64_t index = zip_name_locate(m_archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0 || index > INT32_MAX)
        return -1;
    return static_cast<std::int32_t>(index);
}

bool ArchiveReader::extract(std::int32_t index, std::string& out, std::uint64_t maxSize) const
{
    // A caller can lower the limit but not raise it above kMaxAssetFileSize.
    maxSize = std::min<std::uint64_t>(maxSize, kMaxAssetFileSize);
    if (m_unpacked)
        return m_unpacked->extract(index, out, maxSize);
    if (!m_archive || index < 0)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, index, 0, &stat) != 0)
        return false;
    // The stated size only sizes the first allocation; a hostile archive may
    // lie about it, so reading stops at the real end of the data or the cap.
    std::uint64_t expected = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    if (expected > maxSize)
        return false;
    zip_file_t* file = zip_fopen_index(m_archive, index, 0);
    if (!file)
        return false;
    std::string data;
    data.reserve(static_cast<std::size_t>(expected));
    char buffer[65536];
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        // libzip also reports an error here when the data's checksum does not match at its end, so
        // damaged data ends up as a failure.
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // Tested before appending, so data never grows past maxSize. With a limit of 100,000 and
        // no stated size, a first chunk of 65,536 bytes fits, while a second of that size would
        // make 131,072 and ends the read.
        if (data.size() + static_cast<std::uint64_t>(got) > maxSize) {
            ok = false;
            break;
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    // An entry that ends short of its stated size, or runs past it, counts as failed even if every
    // read succeeded.
    if (!ok || ((stat.valid & ZIP_STAT_SIZE) && data.size() != stat.size))
        return false;
    out += data;
    return true;
}

std::optional<std::uint64_t> ArchiveReader::entrySize(std::int32_t index) const
{
    if (m_unpacked)
        return m_unpacked->entrySize(index);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!m_archive || index < 0 || zip_stat_index(m_archive, index, 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    return stat.size;
}

ArchiveStack::ArchiveStack(const std::string& folder) : m_folder(folder) {}

ArchiveStack::~ArchiveStack()
{
    clear();
}

bool ArchiveStack::mount(const std::string& fileName)
{
    // Opened first, so that a failure leaves the list as it was.
    std::shared_ptr<ArchiveReader> reader;
    try {
        reader = std::make_shared<ArchiveReader>(fileName);
    } catch (const std::runtime_error& error) {
        reportProblem(error.what(), false);
        return false;
    }
    // The first entry without a reader is reused before the list grows, so the new archive then
    // takes that lower index.
    MountedArchive* slot = nullptr;
    for (MountedArchive& zip : m_zips) {
        if (!zip.archive) {
            slot = &zip;
            break;
        }
    }
    if (!slot)
        slot = &m_zips.emplace_back();
    slot->archive = std::move(reader);
    slot->fileName = fileName;
    slot->disabled = false;
    return true;
}

bool ArchiveStack::mountKeepingPlace(const std::string& fileName)
{
    if (mount(fileName))
        return true;
    // The place gets an empty reader instead of a null one, because mount takes a null reader for
    // a free slot and would hand this index to the next archive.
    MountedArchive& place = m_zips.emplace_back();
    place.archive = std::make_shared<ArchiveReader>();
    place.fileName = fileName;
    return false;
}

void ArchiveStack::clear()
{
    m_zips.clear();
}

// The copy shares the reader, so the archive stays open for its holder even after clear().
MountedArchive ArchiveStack::mounted(std::int32_t index) const
{
    if (index < 0 || index >= count())
        return {};
    return m_zips[static_cast<std::size_t>(index)];
}

void ArchiveStack::setDisabled(std::int32_t index, bool value)
{
    if (index >= 0 && index < count())
        m_zips[static_cast<std::size_t>(index)].disabled = value;
}

std::string ArchiveStack::folderPath(const std::string& name) const
{
    // Names are archive names; one that climbs out of the folder or is
    // absolute is never a file of the folder.
    if (name.empty() || name.front() == '/' || name == ".." || name.rfind("../", 0) == 0 ||
        name.find("/../") != std::string::npos ||
        (name.size() >= 3 && name.compare(name.size() - 3, 3, "/..") == 0))
        return {};
    return dataReadPath(withTrailingSlash(m_folder) + name);
}

// Returns entryIndex -1 when the name is nowhere. A hit in the plain folder has archiveIndex -1
// and entryIndex 1, where the 1 only means found.
EntryLocation ArchiveStack::find(const std::string& name, std::int32_t index) const
{
    EntryLocation result;
    if (index == -1) {
        // Later mounts win. With three archives and number 1 disabled, the order is 2, then 0,
        // then the folder.
        for (std::int32_t i = count() - 1; i >= 0; --i) {
            const MountedArchive& zip = m_zips[static_cast<std::size_t>(i)];
            if (!zip.archive || zip.disabled)
                continue;
            result.entryIndex = zip.archive->findEntry(name);
            if (result.entryIndex >= 0) {
                result.archiveIndex = i;
                return result;
            }
        }
    } else if (index >= 0 && index < count()) {
        // An archive asked for by its index is searched even when disabled; the flag counts only
        // in the search over all.
        const MountedArchive& zip = m_zips[static_cast<std::size_t>(index)];
        if (zip.archive) {
            result.entryIndex = zip.archive->findEntry(name);
            if (result.entryIndex >= 0) {
                result.archiveIndex = index;
                return result;
            }
        }
    }
    std::string path = folderPath(name);
    if (!path.empty() && fileExists(path))
        result.entryIndex = 1;
    return result;
}

namespace
{
// Why an entry of maxSize at most was not read, when its stated size tells; empty otherwise.
std::string sizeReason(std::optional<std::uint64_t> size, std::uint64_t maxSize)
{
    return size && *size > maxSize ? " (larger than " + std::to_string(maxSize) + " bytes)" : std::string();
}
} // namespace

bool ArchiveStack::readFile(const std::string& name, std::string& stream, std::int32_t index,
                                 std::uint64_t maxSize) const
{
    EntryLocation location = find(name, index);
    if (location.entryIndex < 0)
        return false;
    if (location.archiveIndex == -1)
        return readFromFolder(name, stream, maxSize);
    const MountedArchive& zip = m_zips[static_cast<std::size_t>(location.archiveIndex)];
    // A failure here is final: older archives and the folder are not tried for another copy of the
    // name.
    if (!zip.archive->extract(location.entryIndex, stream, maxSize)) {
        reportProblem("Unable to read: <" + zip.fileName + ":" + name + ">" +
                          sizeReason(zip.archive->entrySize(location.entryIndex), maxSize),
                      false);
        return false;
    }
    return true;
}

bool ArchiveStack::readFromFolder(const std::string& name, std::string& stream,
                                       std::uint64_t maxSize) const
{
    std::string path = folderPath(name);
    if (path.empty() || !fileExists(path))
        return false;
    // Only a refused size is reported; a file that cannot be opened or read just gives false.
    const AssetReadStatus result = appendAssetFile(path, stream, maxSize);
    if (result == AssetReadStatus::SizeRefused)
        reportProblem("Unable to read: <" + path + ">", false);
    return result == AssetReadStatus::Read;
}

AssetReadStatus appendAssetFile(const std::string& path, std::string& out, std::uint64_t maxSize)
{
    std::string data;
    switch (readWholeFile(path, data, std::min<std::uint64_t>(maxSize, kMaxAssetFileSize))) {
    case WholeFileStatus::Read:
        out += data;
        return AssetReadStatus::Read;
    case WholeFileStatus::NoSize:
    case WholeFileStatus::TooLarge:
        return AssetReadStatus::SizeRefused;
    case WholeFileStatus::CannotOpen:
    case WholeFileStatus::ReadFailed:
        break;
    }
    return AssetReadStatus::Failed;
}

} // namespace lumbra::inline assets
