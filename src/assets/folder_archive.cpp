#include "assets/folder_archive.h"

#include "assets/zip_file_system.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "settings/text_encoding.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace
{
void ReportCut(const std::string& folder, std::size_t maxEntries)
{
    AddToErrorLog("Only the first " + std::to_string(maxEntries) +
                      " entries of a texture pack folder are read: <" + folder + ">",
                  false);
}
} // namespace

TFolderArchive::TFolderArchive(const std::string& folder, std::size_t maxEntries, int maxDepth)
    : Folder(WithTrailingSlash(folder)), MaxEntries(maxEntries), MaxDepth(maxDepth)
{
    ListTop();
}

void TFolderArchive::ListTop()
{
    std::error_code ec;
    std::size_t visited = 0;
    fs::directory_iterator it(Folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (++visited > MaxEntries) {
            ReportCut(Folder, MaxEntries);
            ListedBelowTop = true; // nothing more will be read
            return;
        }
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            Add(it->path().filename().string());
    }
}

void TFolderArchive::ListBelowTop() const
{
    ListedBelowTop = true;
    std::error_code ec;
    bool tooDeep = false;
    std::size_t visited = 0;
    fs::recursive_directory_iterator it(Folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A pack is a few thousand pictures; a folder (or a link to one) far
        // bigger is cut short rather than making its reader wait.
        if (++visited > MaxEntries) {
            ReportCut(Folder, MaxEntries);
            break;
        }
        std::error_code typeError;
        if (it.depth() + 1 >= MaxDepth && !it->is_symlink(typeError) && it->is_directory(typeError)) {
            it.disable_recursion_pending();
            tooDeep = true;
            continue;
        }
        // As written below the folder: resolving links would rename a linked file.
        if (it.depth() > 0 && it->is_regular_file(typeError))
            Add(it->path().lexically_relative(Folder).generic_string());
    }
    if (tooDeep)
        AddToErrorLog("Folders more than " + std::to_string(MaxDepth) +
                          " levels deep in a texture pack folder are not read: <" + Folder + ">",
                      false);
}

void TFolderArchive::Add(const std::string& name) const
{
    if (!name.empty() &&
        ByLowerName.emplace(LowerCaseAscii(name), static_cast<std::int32_t>(Names.size())).second)
        Names.push_back(name);
}

const std::string* TFolderArchive::NameAt(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < Names.size()
               ? &Names[static_cast<std::size_t>(index)]
               : nullptr;
}

std::int32_t TFolderArchive::FindEntry(const std::string& name) const
{
    if (!ListedBelowTop && name.find('/') != std::string::npos)
        ListBelowTop();
    auto found = ByLowerName.find(LowerCaseAscii(name));
    return found == ByLowerName.end() ? -1 : found->second;
}

bool TFolderArchive::Extract(std::int32_t index, std::string& out, std::uint64_t maxSize) const
{
    const std::string* name = NameAt(index);
    return name && AppendAssetFile(Folder + *name, out, maxSize) == TAssetFileRead::Read;
}

std::optional<std::uint64_t> TFolderArchive::EntrySize(std::int32_t index) const
{
    const std::string* name = NameAt(index);
    if (!name)
        return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(Folder + *name, ec);
    return ec ? std::nullopt : std::optional<std::uint64_t>(size);
}
