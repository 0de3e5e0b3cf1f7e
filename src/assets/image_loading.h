#pragma once
#include <FreeImage.h>
#include <cstdint>
#include <memory>
#include <string>

#include "assets/archive_stack.h"

namespace lumbra::inline assets {

// Picture loading with the compressed ".stf" cache kept beside every
// picture file loaded from disk. Bitmaps belong to the caller
// (FreeImage_Unload, or UniqueBitmap).

struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const
    {
        if (bitmap)
            FreeImage_Unload(bitmap);
    }
};
using UniqueBitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;

// The data folder's pictures, relative to the executable's folder.
inline const std::string kDataImagesFolder = "Lumbra_Data/Images/";

// Loads a picture file; fileName becomes its absolute form. A real picture
// file rewrites its cache; a missing file (or a ".stf" name) is read from
// the cache. Null, with a report, when neither gives a picture.
FIBITMAP* loadImageFile(std::string& fileName);

// Reads a cache file: sizes, then one zlib stream of the picture file's
// bytes. False with bitmap null and a report ("Unable to read: <path>")
// when the cache is missing, truncated, damaged or holds no picture.
bool readPictureCache(const std::string& fileName, FIBITMAP*& bitmap);

// Writes the cache of a picture file beside it (its extension replaced by
// ".stf"). False when it cannot; nothing is reported, the load goes on.
bool writePictureCache(const std::string& fileName);

// The cache file's bytes for a picture file's bytes, and back. Inflate gives
// false (pictureBytes untouched) for anything that is not a whole, sane
// cache, or that would inflate to more than maxSize bytes.
std::string compressPictureCache(const std::string& pictureBytes);
bool inflatePictureCache(const std::string& cacheBytes, std::string& pictureBytes,
                std::uint64_t maxSize = kMaxAssetFileSize);

// Largest picture decoded: a side of 16384 pixels and 64 M pixels in all.
// Sizes are read from a picture's header before its pixels (for every format
// FreeImage can read that way), so a tiny file that states a huge size is
// refused without the memory ever being asked for.
constexpr unsigned kMaxPictureSide = 16384;
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t(64) << 20;
bool pictureSizeAllowed(unsigned width, unsigned height);

// The largest picture one decode takes; a caller that wants only small
// pictures (an icon) sets smaller bounds than the general ones.
struct PictureBounds {
    unsigned maxSide = kMaxPictureSide;
    std::uint64_t maxPixels = kMaxPicturePixels;
};

// Decodes a picture held in memory; null when FreeImage cannot read it or
// its size is beyond bounds, which sets *tooLarge when given.
FIBITMAP* decodeImage(const std::string& bytes, bool* tooLarge = nullptr, const PictureBounds& bounds = {});
// The bitmap as PNG file bytes (flags: FreeImage's PNG save flags); empty when it cannot be encoded.
std::string encodePng(FIBITMAP* bitmap, int flags = PNG_DEFAULT);

// A picture by archive name (texture pack, game archive, data folder's
// "Images/", then its ".stf" cache), or a user's own picture by absolute path.
// An archive's picture of a refused size is reported ("Unable to read:
// <archive:name>") and the data folder's picture is taken instead.
// archives may be null: then only the data folder's pictures are found.
FIBITMAP* loadGameImage(const ArchiveStack* archives, const std::string& name);

} // namespace lumbra::inline assets
