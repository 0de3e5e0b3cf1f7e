#pragma once
#include <QImage>
#include <cstdint>
#include <string>

#include "assets/archive_stack.h"

namespace lumbra::inline assets {

// Picture loading with the compressed ".stf" cache kept beside every
// picture file loaded from disk. Every picture is a QImage, top row first;
// a null image stands for no picture.

// The data folder's pictures, relative to the executable's folder.
inline const std::string kDataImagesFolder = "Lumbra_Data/Images/";

// Loads a picture file; fileName becomes its absolute form. A real picture
// file rewrites its cache; a missing file (or a ".stf" name) is read from
// the cache. Null, with a report, when neither gives a picture.
QImage loadImageFile(std::string& fileName);

// Reads a cache file: sizes, then one zlib stream of the picture file's
// bytes. False with picture null and a report ("Unable to read: <path>")
// when the cache is missing, truncated, damaged or holds no picture.
bool readPictureCache(const std::string& fileName, QImage& picture);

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
// Sizes are read from a picture's header before its pixels, so a tiny file
// that states a huge size is refused without the memory ever being asked
// for; the reader's own allocation limit (kMaxDecodeMegabytes) backs this
// up for a format whose header gives no size.
constexpr unsigned kMaxPictureSide = 16384;
constexpr std::uint64_t kMaxPicturePixels = std::uint64_t(64) << 20;
// The most one decode may allocate: the largest picture at 16 bits a channel.
constexpr int kMaxDecodeMegabytes = static_cast<int>((kMaxPicturePixels * 8) >> 20);
bool pictureSizeAllowed(unsigned width, unsigned height);

// The largest picture one decode takes; a caller that wants only small
// pictures (an icon) sets smaller bounds than the general ones.
struct PictureBounds {
    unsigned maxSide = kMaxPictureSide;
    std::uint64_t maxPixels = kMaxPicturePixels;
};

// Decodes a picture held in memory. The format comes from the bytes;
// formatHint (a file extension such as "tga", for formats without a
// signature) is tried when they tell none. Null when no reader takes it or
// its size is beyond bounds, which sets *tooLarge when given.
QImage decodeImage(const std::string& bytes, bool* tooLarge = nullptr, const PictureBounds& bounds = {},
                   const std::string& formatHint = {});

// How hard encodePng packs: a cache written at every start wants speed.
enum class PngPacking { Small, Fast };
// The picture as PNG file bytes; empty when it cannot be encoded.
std::string encodePng(const QImage& picture, PngPacking packing = PngPacking::Small);

// A picture by archive name (texture pack, game archive, data folder's
// "Images/", then its ".stf" cache), or a user's own picture by absolute path.
// An archive's picture of a refused size is reported ("Unable to read:
// <archive:name>") and the data folder's picture is taken instead.
// archives may be null: then only the data folder's pictures are found.
QImage loadGameImage(const ArchiveStack* archives, const std::string& name);

} // namespace lumbra::inline assets
