#include "assets/folder_archive.h"

#include "assets/zip_file_system.h"
#include "platform/app_paths.h"
#include "settings/text_encoding.h"

#include <filesystem>

namespace fs = std::filesystem;

TFolderArchive::TFolderArchive(const std::string& folder) : Folder(WithTrailingSlash(folder))
{
    std::error_code ec;
    fs::recursive_directory_iterator it(Folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        const std::string name = fs::relative(it->path(), Folder, typeError).generic_string();
        if (typeError || name.empty())
            continue;
        if (ByLowerName.emplace(LowerCaseAscii(name), static_cast<std::int32_t>(Names.size())).second)
            Names.push_back(name);
    }
}

std::int32_t TFolderArchive::FindEntry(const std::string& name) const
{
    auto found = ByLowerName.find(LowerCaseAscii(name));
    return found == ByLowerName.end() ? -1 : found->second;
}

bool TFolderArchive::Extract(std::int32_t index, std::string& out) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Names.size())
        return false;
    return AppendAssetFile(Folder + Names[static_cast<std::size_t>(index)], out) == TAssetFileRead::Read;
}
