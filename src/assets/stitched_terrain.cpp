#include "assets/stitched_terrain.h"

#include "assets/image_loading.h"
#include "assets/terrain_stitching.h"
#include "assets/archive_stack.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "settings/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace lumbra::inline assets {

namespace
{

// Raised whenever the tile table or the stitching changes, so that caches
// of an older stitch are not taken for this one.
constexpr int kStitchRevision = 1;

std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool readMounted(const ArchiveStack& archives, const std::string& name, std::string& bytes)
{
    // Archives only: the data folder's own pictures are no block pictures.
    if (archives.find(name).archiveIndex < 0)
        return false;
    return archives.readFile(name, bytes);
}

bool anyArchiveMounted(const ArchiveStack* archives)
{
    if (!archives)
        return false;
    for (std::int32_t i = 0; i < archives->count(); ++i) {
        const MountedArchive zip = archives->mounted(i);
        if (zip.archive && zip.archive->isOpen() && !zip.disabled)
            return true;
    }
    return false;
}

// What changes when an archive does: its size and time; for an unpacked
// pack, the sum of its files' sizes and the latest of their times.
std::string sizeAndTime(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::uintmax_t size = 0;
    fs::file_time_type::rep time = 0;
    auto take = [&size, &time](const fs::path& file) {
        std::error_code fileError;
        const auto fileSize = fs::file_size(file, fileError);
        const auto fileTime = fs::last_write_time(file, fileError);
        if (!fileError) {
            size += fileSize;
            time = std::max(time, fileTime.time_since_epoch().count());
        }
    };
    if (fs::is_directory(path, ec)) {
        fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (std::error_code typeError; it->is_regular_file(typeError))
                take(it->path());
    } else {
        take(path);
    }
    return std::to_string(size) + " " + std::to_string(time);
}

// A new jar or pack leaves its predecessor's stitch behind; only the newest is kept.
void removeOtherCaches(const std::string& kept)
{
    const std::filesystem::path keptPath(kept);
    std::error_code ec;
    std::filesystem::directory_iterator it(keptPath.parent_path(), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->path() != keptPath && name.rfind("terrain-", 0) == 0 && it->path().extension() == ".stf") {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

} // namespace

std::string stitchedTerrainCacheFile(const ArchiveStack& zips, const std::string& cacheFolder)
{
    std::string key = "stitch " + std::to_string(kStitchRevision);
    for (std::int32_t i = 0; i < zips.count(); ++i) {
        const MountedArchive zip = zips.mounted(i);
        if (!zip.archive || zip.disabled)
            continue;
        key += "\n" + zip.fileName + "\n" + sizeAndTime(zip.fileName);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
    return withTrailingSlash(cacheFolder) + "terrain-" + hex + ".stf";
}

QImage loadTerrainPicture(const ArchiveStack* archives, TerrainColours* colours)
{
    TerrainColours ignored{};
    TerrainColours& result = colours ? *colours : ignored;
    result = TerrainColours::FixedGreen;
    const bool fromArchive = archives && archives->find("terrain.png").archiveIndex >= 0;
    if (fromArchive || !anyArchiveMounted(archives))
        return loadGameImage(archives, "terrain.png");
    const std::string cache = stitchedTerrainCacheFile(*archives, dataFolder() + "Images/Stitched/");
    // An installed data folder is read-only: the cache then lives in the user's copy.
    if (const std::string cached = dataReadPath(cache); fileExists(cached)) {
        QImage picture;
        if (readPictureCache(cached, picture)) {
            result = TerrainColours::InPicture;
            return picture;
        }
    }
    const PictureReader reader = [archives](const std::string& name, std::string& bytes) {
        return readMounted(*archives, name, bytes);
    };
    const std::optional<TileNameEra> era = detectBlockEra(reader);
    QImage stitched = era ? stitchTerrain(*era, reader) : QImage();
    if (stitched.isNull())
        return loadGameImage(archives, "terrain.png");
    result = TerrainColours::InPicture;
    // The cache only saves time: when it cannot be written the next start stitches again.
    const std::string png = encodePng(stitched, PngPacking::Fast);
    const std::string packed = png.empty() ? std::string() : compressPictureCache(png);
    if (packed.empty())
        return stitched;
    const std::string target = dataWritePath(cache);
    if (makeFolders(std::filesystem::path(target).parent_path().string()) &&
        writeFileAtomically(target, packed))
        removeOtherCaches(target);
    return stitched;
}

} // namespace lumbra::inline assets
