#pragma once
#include <filesystem>
#include <string>

namespace lumbra {

// Copies the build's data folder (LUMBRA_BUILD_DIR/Lumbra_Data) to `to` as the
// package ships it: without what a run of the saver from the build folder
// wrote there (the settings, the lists, the subtitles, the saved logo map,
// the picture caches), so a test or benchmark starts from the data as built
// however the developer has used the build since. Throws
// std::filesystem::filesystem_error when a file cannot be copied.
void CopyBuiltDataFolder(const std::filesystem::path& to);

// Whether a file or folder of that name in the data folder is one a run
// writes, and so is left out of the package and of CopyBuiltDataFolder.
bool IsRunWrittenData(const std::string& name);

} // namespace lumbra
