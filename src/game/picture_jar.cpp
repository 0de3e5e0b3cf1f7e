/*
 * Sorts jars by how much must be known about them. jarState asks only the file system, while
 * isPictureJar opens the archive and walks its names until one matches, so the cheap test can come
 * first.
 */
#include "game/picture_jar.h"

#include <zip.h>

#include <QLatin1String>
#include <QString>

#include <filesystem>
#include <memory>

namespace lumbra::inline game
{

namespace
{

struct ZipCloser {
    // Discarding closes the archive and frees it without writing anything back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

bool isPictureEntry(const char* name)
{
    const QString entry = QString::fromUtf8(name);
    // "terrain.png" must be the whole name, the folders only its start:
    // "assets/minecraft/textures/a.png" counts, "assets/other/textures/a.png" does not.
    return entry.compare(QLatin1String("terrain.png"), Qt::CaseInsensitive) == 0 ||
           entry.startsWith(QLatin1String("textures/"), Qt::CaseInsensitive) ||
           entry.startsWith(QLatin1String("assets/minecraft/textures/"), Qt::CaseInsensitive);
}

} // namespace

JarState jarState(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return JarState::Missing;
    // The file can vanish after the check above, so a failed size query also counts as missing.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return JarState::Missing;
    return size == 0 ? JarState::Empty : JarState::Present;
}

bool isPictureJar(const std::string& path)
{
    int error = 0;
    const std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS))
            if (isPictureEntry(name))
                return true;
    return false;
}

} // namespace lumbra::inline game
