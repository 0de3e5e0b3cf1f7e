#include "assets/stitched_terrain.h"

#include "assets/image_loading.h"
#include "assets/terrain_stitching.h"
#include "assets/zip_file_system.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "settings/settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace
{

// Raised whenever the tile table or the stitching changes, so that caches
// of an older stitch are not taken for this one.
constexpr int StitchRevision = 1;

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

bool ReadMounted(const TMC_ZIPFileSystem& archives, const std::string& name, std::string& bytes)
{
    // Archives only: the data folder's own pictures are no block pictures.
    if (archives.Find(name).ArchiveIndex < 0)
        return false;
    return archives.ReadFile(name, bytes);
}

bool AnyArchiveMounted(const TMC_ZIPFileSystem* archives)
{
    if (!archives)
        return false;
    for (std::int32_t i = 0; i < archives->Count(); ++i) {
        TMCZip zip;
        archives->GetItem(i, zip);
        if (zip.Archive && zip.Archive->IsOpen() && !zip.Disabled)
            return true;
    }
    return false;
}

// What changes when an archive does: its size and time; for an unpacked
// pack, the sum of its files' sizes and the latest of their times.
std::string SizeAndTime(const std::string& path)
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
void RemoveOtherCaches(const std::string& kept)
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

std::string StitchedTerrainCacheFile(const TMC_ZIPFileSystem& zips, const std::string& cacheFolder)
{
    std::string key = "stitch " + std::to_string(StitchRevision);
    for (std::int32_t i = 0; i < zips.Count(); ++i) {
        TMCZip zip;
        zips.GetItem(i, zip);
        if (!zip.Archive || zip.Disabled)
            continue;
        key += "\n" + zip.FileName + "\n" + SizeAndTime(zip.FileName);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
    return WithTrailingSlash(cacheFolder) + "terrain-" + hex + ".stf";
}

FIBITMAP* LoadTerrainPicture(const TMC_ZIPFileSystem* archives)
{
    const bool fromArchive = archives && archives->Find("terrain.png").ArchiveIndex >= 0;
    if (fromArchive || !AnyArchiveMounted(archives))
        return LoadGameImage(archives, "terrain.png");
    const std::string cache = StitchedTerrainCacheFile(*archives, DataFolder() + "Images/Stitched/");
    // An installed data folder is read-only: the cache then lives in the user's copy.
    if (const std::string cached = DataReadPath(cache); FileExists(cached)) {
        FIBITMAP* bitmap = nullptr;
        if (ReadSTF(cached, bitmap))
            return bitmap;
    }
    const TPictureReader readMounted = [archives](const std::string& name, std::string& bytes) {
        return ReadMounted(*archives, name, bytes);
    };
    const std::optional<TBlockEra> era = DetectBlockEra(readMounted);
    FIBITMAP* stitched = era ? StitchTerrain(*era, readMounted) : nullptr;
    if (!stitched)
        return LoadGameImage(archives, "terrain.png");
    // The cache only saves time: when it cannot be written the next start stitches again.
    const std::string png = EncodePng(stitched, PNG_Z_BEST_SPEED);
    const std::string packed = png.empty() ? std::string() : CompressSTF(png);
    if (packed.empty())
        return stitched;
    const std::string target = DataWritePath(cache);
    if (ForceFolders(std::filesystem::path(target).parent_path().string()) &&
        WriteFileAtomically(target, packed))
        RemoveOtherCaches(target);
    return stitched;
}
