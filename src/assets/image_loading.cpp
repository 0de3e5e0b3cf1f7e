#include "assets/image_loading.h"

#include "assets/paths.h"
#include "assets/archive_stack.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <zlib.h>

namespace lumbra::inline assets {

namespace
{

// FreeImage prints its complaints itself; ours go through the error log.
void quietFreeImage()
{
    static const bool kDone = [] {
        FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char*) {});
        return true;
    }();
    (void)kDone;
}

// The picture files and caches are whole-file reads with the asset limit.
bool readPictureFile(const std::string& path, std::string& bytes)
{
    return readWholeFile(path, bytes, kMaxAssetFileSize) == WholeFileStatus::Read;
}

std::string lowerExt(const std::string& path)
{
    return lowerCaseAscii(fileExtension(path));
}

// The one gate every decode passes: load(flags) loads the picture with
// FreeImage. Where the format can give its header alone, the size is judged
// before any pixel memory is allocated; the decoded picture is judged again,
// for the formats that cannot.
bool sizeWithin(unsigned width, unsigned height, const PictureBounds& bounds)
{
    return width <= bounds.maxSide && height <= bounds.maxSide &&
           std::uint64_t(width) * height <= bounds.maxPixels;
}

bool withinBounds(FIBITMAP* bitmap, const PictureBounds& bounds)
{
    return sizeWithin(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), bounds);
}

FIBITMAP* loadWithinBounds(FREE_IMAGE_FORMAT format, const std::function<FIBITMAP*(int)>& load,
                           bool& tooLarge, const PictureBounds& bounds = {})
{
    tooLarge = false;
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return nullptr;
    if (FreeImage_FIFSupportsNoPixels(format)) {
        UniqueBitmap header(load(FIF_LOAD_NOPIXELS));
        if (!header)
            return nullptr;
        if (!withinBounds(header.get(), bounds)) {
            tooLarge = true;
            return nullptr;
        }
    }
    UniqueBitmap bitmap(load(0));
    if (!bitmap || FreeImage_GetWidth(bitmap.get()) == 0 || FreeImage_GetHeight(bitmap.get()) == 0)
        return nullptr;
    if (!withinBounds(bitmap.get(), bounds)) {
        tooLarge = true;
        return nullptr;
    }
    return bitmap.release();
}

} // namespace

std::string compressPictureCache(const std::string& pictureBytes)
{
    uLongf bound = compressBound(static_cast<uLong>(pictureBytes.size()));
    std::string packed(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &bound,
                  reinterpret_cast<const Bytef*>(pictureBytes.data()),
                  static_cast<uLong>(pictureBytes.size()), 9) != Z_OK)
        return {};
    packed.resize(bound);
    std::string out;
    appendLittleEndian32(out, static_cast<std::uint32_t>(pictureBytes.size()));
    appendLittleEndian32(out, static_cast<std::uint32_t>(packed.size()));
    return out + packed;
}

bool inflatePictureCache(const std::string& cacheBytes, std::string& pictureBytes, std::uint64_t maxSize)
{
    const auto statedField = readLittleEndian32(cacheBytes, 0);
    const auto packedField = readLittleEndian32(cacheBytes, 4);
    if (!statedField || !packedField)
        return false;
    std::uint64_t stated = *statedField;
    std::uint64_t packedSize = *packedField;
    if (packedSize > cacheBytes.size() - 8)
        return false;
    // The stated size is only a first guess for the buffer; a hostile file
    // must not make us allocate gigabytes, so the guess is capped and the
    // output grows only as the stream really yields bytes.
    std::string out;
    out.reserve(
        static_cast<std::size_t>(std::min<std::uint64_t>({stated, maxSize, std::uint64_t(16) << 20})));
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(cacheBytes.data() + 8));
    zs.avail_in = static_cast<uInt>(packedSize);
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        status = inflate(&zs, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        std::size_t got = sizeof buffer - zs.avail_out;
        if (out.size() + got > maxSize) {
            status = Z_MEM_ERROR;
            break;
        }
        out.append(buffer, got);
        if (status == Z_OK && got == 0 && zs.avail_in == 0) {
            status = Z_BUF_ERROR; // the stream stops before its end
            break;
        }
    }
    inflateEnd(&zs);
    if (status != Z_STREAM_END)
        return false;
    pictureBytes = std::move(out);
    return true;
}

bool pictureSizeAllowed(unsigned width, unsigned height)
{
    return sizeWithin(width, height, PictureBounds{});
}

FIBITMAP* decodeImage(const std::string& bytes, bool* tooLarge, const PictureBounds& bounds)
{
    quietFreeImage();
    bool refused = false;
    FIBITMAP* bitmap = nullptr;
    FIMEMORY* memory = nullptr;
    if (!bytes.empty() && bytes.size() <= kMaxAssetFileSize)
        memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                      static_cast<DWORD>(bytes.size()));
    if (memory) {
        FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
        bitmap = loadWithinBounds(
            format,
            [memory, format](int flags) {
                FreeImage_SeekMemory(memory, 0, SEEK_SET);
                return FreeImage_LoadFromMemory(format, memory, flags);
            },
            refused, bounds);
        FreeImage_CloseMemory(memory);
    }
    if (tooLarge)
        *tooLarge = refused;
    return bitmap;
}

bool writePictureCache(const std::string& fileName)
{
    std::string bytes;
    if (!readPictureFile(fileName, bytes))
        return false;
    std::string cache = compressPictureCache(bytes);
    if (cache.empty())
        return false;
    // A cache that already holds exactly these bytes stays as it is: every
    // start loads the terrain picture, and a synced rewrite is slow.
    const std::string cacheName = dataWritePath(withoutExtension(fileName) + ".stf");
    std::string existing;
    if (readPictureFile(cacheName, existing) && existing == cache)
        return true;
    // Replaced atomically: a crash while writing never leaves a broken cache
    // where a good one was.
    return writeFileAtomically(cacheName, cache);
}

bool readPictureCache(const std::string& fileName, FIBITMAP*& bitmap)
{
    bitmap = nullptr;
    std::string cacheBytes, pictureBytes;
    if (readPictureFile(fileName, cacheBytes) && inflatePictureCache(cacheBytes, pictureBytes))
        bitmap = decodeImage(pictureBytes);
    if (!bitmap)
        reportProblem("Unable to read: <" + fileName + ">", false);
    return bitmap != nullptr;
}

FIBITMAP* loadImageFile(std::string& fileName)
{
    quietFreeImage();
    fileName = makeAbsolutePath(fileName);
    if (fileExists(fileName) && lowerExt(fileName) != ".stf") {
        FREE_IMAGE_FORMAT format = FreeImage_GetFileType(fileName.c_str(), 0);
        if (format == FIF_UNKNOWN)
            format = FreeImage_GetFIFFromFilename(fileName.c_str());
        bool tooLarge = false;
        FIBITMAP* bitmap = loadWithinBounds(
            format, [&fileName, format](int flags) { return FreeImage_Load(format, fileName.c_str(), flags); },
            tooLarge);
        if (!bitmap) {
            reportProblem("Unable to read: <" + fileName + ">", false);
            return nullptr;
        }
        writePictureCache(fileName);
        return bitmap;
    }
    std::string cache = dataReadPath(withoutExtension(fileName) + ".stf");
    if (fileExists(cache)) {
        FIBITMAP* bitmap = nullptr;
        readPictureCache(cache, bitmap);
        return bitmap;
    }
    reportProblem("Unable to find: <" + fileName + ">", false);
    return nullptr;
}

FIBITMAP* loadGameImage(const ArchiveStack* archives, const std::string& name)
{
    if (isAbsolutePath(name)) {
        std::string path = name;
        return loadImageFile(path);
    }
    std::string stream;
    if (archives && archives->readFile(name, stream, -1)) {
        bool tooLarge = false;
        FIBITMAP* bitmap = decodeImage(stream, &tooLarge);
        if (!tooLarge)
            return bitmap;
        // A picture that does not decode is the archive's own business; one
        // refused for its size is reported and replaced by ours.
        EntryLocation where = archives->find(name, -1);
        if (where.archiveIndex < 0) {
            // Our own folder's picture: nothing stands behind it.
            reportProblem("Unable to read: <" + withTrailingSlash(archives->folder()) + name + ">", false);
            return nullptr;
        }
        const MountedArchive archive = archives->mounted(where.archiveIndex);
        reportProblem("Unable to read: <" + archive.fileName + ":" + name + ">", false);
    }
    std::string path = kDataImagesFolder + name;
    return loadImageFile(path);
}

std::string encodePng(FIBITMAP* bitmap, int flags)
{
    FIMEMORY* memory = FreeImage_OpenMemory();
    if (!memory)
        return {};
    std::string bytes;
    BYTE* data = nullptr;
    DWORD size = 0;
    if (FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, flags) && FreeImage_AcquireMemory(memory, &data, &size))
        bytes.assign(reinterpret_cast<const char*>(data), size);
    FreeImage_CloseMemory(memory);
    return bytes;
}

} // namespace lumbra::inline assets
