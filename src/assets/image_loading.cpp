#include "assets/image_loading.h"

#include "assets/paths.h"
#include "assets/zip_file_system.h"
#include "diag/error_log.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <zlib.h>

namespace
{

// FreeImage prints its complaints itself; ours go through the error log.
void QuietFreeImage()
{
    static const bool done = [] {
        FreeImage_SetOutputMessage([](FREE_IMAGE_FORMAT, const char*) {});
        return true;
    }();
    (void)done;
}

// The picture files and caches are whole-file reads with the asset limit.
bool ReadPictureFile(const std::string& path, std::string& bytes)
{
    return ReadWholeFile(path, bytes, MaxAssetFileSize) == TWholeFileRead::Read;
}

std::string LowerExt(const std::string& path)
{
    return LowerCaseAscii(ExtractFileExt(path));
}

// The one gate every decode passes: load(flags) loads the picture with
// FreeImage. Where the format can give its header alone, the size is judged
// before any pixel memory is allocated; the decoded picture is judged again,
// for the formats that cannot.
bool SizeWithin(unsigned width, unsigned height, const PictureBounds& bounds)
{
    return width <= bounds.maxSide && height <= bounds.maxSide &&
           std::uint64_t(width) * height <= bounds.maxPixels;
}

bool WithinBounds(FIBITMAP* bitmap, const PictureBounds& bounds)
{
    return SizeWithin(FreeImage_GetWidth(bitmap), FreeImage_GetHeight(bitmap), bounds);
}

FIBITMAP* LoadWithinBounds(FREE_IMAGE_FORMAT format, const std::function<FIBITMAP*(int)>& load,
                           bool& tooLarge, const PictureBounds& bounds = {})
{
    tooLarge = false;
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return nullptr;
    if (FreeImage_FIFSupportsNoPixels(format)) {
        TBitmapPtr header(load(FIF_LOAD_NOPIXELS));
        if (!header)
            return nullptr;
        if (!WithinBounds(header.get(), bounds)) {
            tooLarge = true;
            return nullptr;
        }
    }
    TBitmapPtr bitmap(load(0));
    if (!bitmap || FreeImage_GetWidth(bitmap.get()) == 0 || FreeImage_GetHeight(bitmap.get()) == 0)
        return nullptr;
    if (!WithinBounds(bitmap.get(), bounds)) {
        tooLarge = true;
        return nullptr;
    }
    return bitmap.release();
}

} // namespace

std::string CompressSTF(const std::string& pictureBytes)
{
    uLongf bound = compressBound(static_cast<uLong>(pictureBytes.size()));
    std::string packed(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &bound,
                  reinterpret_cast<const Bytef*>(pictureBytes.data()),
                  static_cast<uLong>(pictureBytes.size()), 9) != Z_OK)
        return {};
    packed.resize(bound);
    std::string out;
    AppendLittleEndian32(out, static_cast<std::uint32_t>(pictureBytes.size()));
    AppendLittleEndian32(out, static_cast<std::uint32_t>(packed.size()));
    return out + packed;
}

bool InflateSTF(const std::string& cacheBytes, std::string& pictureBytes, std::uint64_t maxSize)
{
    const auto statedField = ReadLittleEndian32(cacheBytes, 0);
    const auto packedField = ReadLittleEndian32(cacheBytes, 4);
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

bool PictureSizeAllowed(unsigned width, unsigned height)
{
    return SizeWithin(width, height, PictureBounds{});
}

FIBITMAP* DecodeImage(const std::string& bytes, bool* tooLarge, const PictureBounds& bounds)
{
    QuietFreeImage();
    bool refused = false;
    FIBITMAP* bitmap = nullptr;
    FIMEMORY* memory = nullptr;
    if (!bytes.empty() && bytes.size() <= MaxAssetFileSize)
        memory = FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                      static_cast<DWORD>(bytes.size()));
    if (memory) {
        FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory, 0);
        bitmap = LoadWithinBounds(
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

bool WriteSTF(const std::string& fileName)
{
    std::string bytes;
    if (!ReadPictureFile(fileName, bytes))
        return false;
    std::string cache = CompressSTF(bytes);
    if (cache.empty())
        return false;
    // A cache that already holds exactly these bytes stays as it is: every
    // start loads the terrain picture, and a synced rewrite is slow.
    const std::string cacheName = DataWritePath(RemoveFileExt(fileName) + ".stf");
    std::string existing;
    if (ReadPictureFile(cacheName, existing) && existing == cache)
        return true;
    // Replaced atomically: a crash while writing never leaves a broken cache
    // where a good one was.
    return WriteFileAtomically(cacheName, cache);
}

bool ReadSTF(const std::string& fileName, FIBITMAP*& bitmap)
{
    bitmap = nullptr;
    std::string cacheBytes, pictureBytes;
    if (ReadPictureFile(fileName, cacheBytes) && InflateSTF(cacheBytes, pictureBytes))
        bitmap = DecodeImage(pictureBytes);
    if (!bitmap)
        AddToErrorLog("Unable to read: <" + fileName + ">", false);
    return bitmap != nullptr;
}

FIBITMAP* LoadImageFile(std::string& fileName)
{
    QuietFreeImage();
    fileName = MakeAbsolutePath(fileName);
    if (FileExists(fileName) && LowerExt(fileName) != ".stf") {
        FREE_IMAGE_FORMAT format = FreeImage_GetFileType(fileName.c_str(), 0);
        if (format == FIF_UNKNOWN)
            format = FreeImage_GetFIFFromFilename(fileName.c_str());
        bool tooLarge = false;
        FIBITMAP* bitmap = LoadWithinBounds(
            format, [&fileName, format](int flags) { return FreeImage_Load(format, fileName.c_str(), flags); },
            tooLarge);
        if (!bitmap) {
            AddToErrorLog("Unable to read: <" + fileName + ">", false);
            return nullptr;
        }
        WriteSTF(fileName);
        return bitmap;
    }
    std::string cache = DataReadPath(RemoveFileExt(fileName) + ".stf");
    if (FileExists(cache)) {
        FIBITMAP* bitmap = nullptr;
        ReadSTF(cache, bitmap);
        return bitmap;
    }
    AddToErrorLog("Unable to find: <" + fileName + ">", false);
    return nullptr;
}

FIBITMAP* LoadGameImage(const TMC_ZIPFileSystem* archives, const std::string& name)
{
    if (IsAbsolutePath(name)) {
        std::string path = name;
        return LoadImageFile(path);
    }
    std::string stream;
    if (archives && archives->ReadFile(name, stream, -1)) {
        bool tooLarge = false;
        FIBITMAP* bitmap = DecodeImage(stream, &tooLarge);
        if (!tooLarge)
            return bitmap;
        // A picture that does not decode is the archive's own business; one
        // refused for its size is reported and replaced by ours.
        TZipFileLocation where = archives->Find(name, -1);
        if (where.ArchiveIndex < 0) {
            // Our own folder's picture: nothing stands behind it.
            AddToErrorLog("Unable to read: <" + WithTrailingSlash(archives->GetFolder()) + name + ">", false);
            return nullptr;
        }
        TMCZip archive;
        archives->GetItem(where.ArchiveIndex, archive);
        AddToErrorLog("Unable to read: <" + archive.FileName + ":" + name + ">", false);
    }
    std::string path = DataImagesFolder + name;
    return LoadImageFile(path);
}

std::string EncodePng(FIBITMAP* bitmap, int flags)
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
