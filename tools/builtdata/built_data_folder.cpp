/*
 * Copies the built data folder file by file, leaving out names that match a pattern list fixed at
 * build time. The walk asks the pattern check about each entry's bare name, not its path, so a
 * pattern applies at any depth.
 */
#include "built_data_folder.h"

#include <fnmatch.h>

#include <string>

#include <string_view>

namespace lumbra {

namespace fs = std::filesystem;

bool IsRunWrittenData(const std::string& name)
{
    // The build's list of patterns, separated by '|'.
    std::string_view patterns = LUMBRA_RUN_WRITTEN_DATA;
    while (!patterns.empty()) {
        const std::size_t end = patterns.find('|');
        // For the last pattern end is npos, and substr then takes all that is left.
        const std::string pattern(patterns.substr(0, end));
        if (fnmatch(pattern.c_str(), name.c_str(), 0) == 0)
            return true;
        patterns = end == std::string_view::npos ? std::string_view{} : patterns.substr(end + 1);
    }
    return false;
}

void CopyBuiltDataFolder(const fs::path& to)
{
    const fs::path from = fs::path(LUMBRA_BUILD_DIR) / "Lumbra_Data";
    fs::create_directories(to);
    for (auto entry = fs::recursive_directory_iterator(from); entry != fs::recursive_directory_iterator();
         ++entry) {
        if (IsRunWrittenData(entry->path().filename().string())) {
            // A matching folder is left out whole: the walk does not go into it.
            entry.disable_recursion_pending();
            continue;
        }
        // A folder is met before its contents, so the target's parent exists by the time a file is
        // copied.
        const fs::path target = to / fs::relative(entry->path(), from);
        if (entry->is_directory())
            fs::create_directories(target);
        else
            fs::copy_file(entry->path(), target, fs::copy_options::overwrite_existing);
    }
}

} // namespace lumbra
