/*
 * Presents a folder on disk as an archive whose files are found by name and then read by index.
 * Listing fills two lists in step: the names as spelled on disk, and a map from their lower-case
 * form to their position. The constructor lists only the top level, and the first lookup
 * containing a "/" walks the rest. Names are only ever appended, so an index handed out earlier
 * stays valid after that walk. Contents and sizes are not kept but asked of the disk at each call.
 */
#include "assets/folder_archive.h"

#include "assets/archive_stack.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "settings/text_encoding.h"

#include <filesystem>

namespace lumbra::inline assets {

namespace fs = std::filesystem;

namespace
{
void reportCut(const std::string& folder, std::size_t maxEntries)
{
    reportProblem("Only the first " + std::to_string(maxEntries) +
                      " entries of a texture pack folder are read: <" + folder + ">",
                  false);
}
} // namespace

FolderArchive::FolderArchive(const std::string& folder, std::size_t maxEntries, int maxDepth)
    : m_folder(withTrailingSlash(folder)), m_maxEntries(maxEntries), m_maxDepth(maxDepth)
{
    listTop();
}

void FolderArchive::listTop()
{
    std::error_code ec;
    std::size_t visited = 0;
    fs::directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Folders count towards the limit too; with a limit of 3, the fourth entry of any kind
        // ends the listing.
        if (++visited > m_maxEntries) {
            reportCut(m_folder, m_maxEntries);
            m_listedBelowTop = true; // nothing more will be read
            return;
        }
        // Kept apart from ec, so an entry whose type cannot be read is skipped without ending the
        // loop.
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            add(it->path().filename().string());
    }
}

void FolderArchive::listBelowTop() const
{
    // Set before the walk, so one that fails or is cut short is not repeated at every later
    // lookup.
    m_listedBelowTop = true;
    std::error_code ec;
    bool tooDeep = false;
    std::size_t visited = 0;
    fs::recursive_directory_iterator it(m_folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A pack is a few thousand pictures; a folder (or a link to one) far
        // bigger is cut short rather than making its reader wait.
        if (++visited > m_maxEntries) {
            reportCut(m_folder, m_maxEntries);
            break;
        }
        std::error_code typeError;
        // Depth is 0 for entries directly in the folder. With a maximum of 2, "a/x.png" is listed
        // but "a/b" is not entered. Links are exempt because the iterator does not follow them
        // anyway.
        if (it.depth() + 1 >= m_maxDepth && !it->is_symlink(typeError) && it->is_directory(typeError)) {
            it.disable_recursion_pending();
            tooDeep = true;
            continue;
        }
        // As written below the folder: resolving links would rename a linked file.
        if (it.depth() > 0 && it->is_regular_file(typeError))
            add(it->path().lexically_relative(m_folder).generic_string());
    }
    if (tooDeep)
        reportProblem("Folders more than " + std::to_string(m_maxDepth) +
                          " levels deep in a texture pack folder are not read: <" + m_folder + ">",
                      false);
}

void FolderArchive::add(const std::string& name) const
{
    // The index is the size before the push, and a refused duplicate pushes nothing, so map and
    // names stay aligned.
    if (!name.empty() &&
        m_byLowerName.emplace(lowerCaseAscii(name), static_cast<std::int32_t>(m_names.size())).second)
        m_names.push_back(name);
}

const std::string* FolderArchive::nameAt(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_names.size()
               ? &m_names[static_cast<std::size_t>(index)]
               : nullptr;
}

std::int32_t FolderArchive::findEntry(const std::string& name) const
{
    if (!m_listedBelowTop && name.find('/') != std::string::npos)
        listBelowTop();
    auto found = m_byLowerName.find(lowerCaseAscii(name));
    return found == m_byLowerName.end() ? -1 : found->second;
}

bool FolderArchive::extract(std::int32_t index, std::string& out, std::uint64_t maxSize) const
{
    const std::string* name = nameAt(index);
    // Uses the spelling on disk, not the caller's, which matters where file names are
    // case-sensitive.
    return name && appendAssetFile(m_folder + *name, out, maxSize) == AssetReadStatus::Read;
}

std::optional<std::uint64_t> FolderArchive::entrySize(std::int32_t index) const
{
    const std::string* name = nameAt(index);
    if (!name)
        return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(m_folder + *name, ec);
    return ec ? std::nullopt : std::optional<std::uint64_t>(size);
}

} // namespace lumbra::inline assets
