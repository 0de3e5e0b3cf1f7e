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
#include <zlib.h>

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace lumbra::inline assets {

namespace
{

// The picture files and caches are whole-file reads with the asset limit.
bool readPictureFile(const std::string& path, std::string& bytes)
{
    return readWholeFile(path, bytes, kMaxAssetFileSize) == WholeFileStatus::Read;
}

std::string lowerExt(const std::string& path)
{
    return lowerCaseAscii(fileExtension(path));
}

// The format a name suggests: its extension without the dot, lower case.
std::string formatHintOf(const std::string& name)
{
    std::string extension = lowerExt(name);
    return extension.empty() ? extension : extension.substr(1);
}

bool sizeWithin(std::int64_t width, std::int64_t height, const PictureBounds& bounds)
{
    return width >= 0 && height >= 0 && width <= bounds.maxSide && height <= bounds.maxSide &&
           std::uint64_t(width) * std::uint64_t(height) <= bounds.maxPixels;
}

// The reader's own limit holds for every decode in the process; set once.
void limitDecoderAllocations()
{
    static const bool kDone = [] {
        QImageReader::setAllocationLimit(kMaxDecodeMegabytes);
        return true;
    }();
    (void)kDone;
}

// An index past the palette points at no colour: the file is damaged, and
// whatever a reader would show for it is no colour the file holds. (The PNG
// reader already turns such an index into the palette's first colour.)
bool indicesWithinPalette(const QImage& picture)
{
    if (picture.format() != QImage::Format_Indexed8)
        return true;
    const int colours = picture.colorCount();
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        if (std::any_of(row, row + picture.width(), [colours](uchar index) { return index >= colours; }))
            return false;
    }
    return true;
}

// The one gate every decode passes: the size the header states is judged
// before any pixel memory is asked for, and the decoded picture again, for
// a reader that cannot tell its size beforehand.
QImage readWithinBounds(QImageReader& reader, bool& tooLarge, const PictureBounds& bounds)
{
    // Pictures are drawn as stored; a rotation note in the file is not applied.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return {};
    const QSize stated = reader.size();
    if (stated.isValid() && !sizeWithin(stated.width(), stated.height(), bounds)) {
        tooLarge = true;
        return {};
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull() || picture.width() == 0 || picture.height() == 0 ||
        !indicesWithinPalette(picture))
        return {};
    if (!sizeWithin(picture.width(), picture.height(), bounds)) {
        tooLarge = true;
        return {};
    }
    return picture;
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
    return sizeWithin(std::int64_t(width), std::int64_t(height), PictureBounds{});
}

QImage decodeImage(const std::string& bytes, bool* tooLarge, const PictureBounds& bounds,
                   const std::string& formatHint)
{
    limitDecoderAllocations();
    bool refused = false;
    QImage picture;
    if (!bytes.empty() && bytes.size() <= kMaxAssetFileSize) {
        const QByteArray data =
            QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        // The name's format first, when its reader takes these bytes: some
        // formats (TGA) have no signature, and another reader guessing from
        // the content could claim them. Otherwise the content decides.
        QImageReader reader(&buffer, QByteArray::fromStdString(formatHint));
        reader.setAutoDetectImageFormat(false);
        if (formatHint.empty() || !reader.canRead()) {
            buffer.seek(0);
            reader.setFormat(QByteArray());
            reader.setAutoDetectImageFormat(true);
            reader.setDecideFormatFromContent(true);
            reader.setDevice(&buffer);
        }
        picture = readWithinBounds(reader, refused, bounds);
    }
    if (tooLarge)
        *tooLarge = refused;
    return picture;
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

bool readPictureCache(const std::string& fileName, QImage& picture)
{
    picture = QImage();
    std::string cacheBytes, pictureBytes;
    if (readPictureFile(fileName, cacheBytes) && inflatePictureCache(cacheBytes, pictureBytes))
        picture = decodeImage(pictureBytes);
    if (picture.isNull())
        reportProblem("Unable to read: <" + fileName + ">", false);
    return !picture.isNull();
}

QImage loadImageFile(std::string& fileName)
{
    fileName = makeAbsolutePath(fileName);
    if (fileExists(fileName) && lowerExt(fileName) != ".stf") {
        std::string bytes;
        QImage picture;
        if (readPictureFile(fileName, bytes))
            picture = decodeImage(bytes, nullptr, {}, formatHintOf(fileName));
        if (picture.isNull()) {
            reportProblem("Unable to read: <" + fileName + ">", false);
            return {};
        }
        writePictureCache(fileName);
        return picture;
    }
    std::string cache = dataReadPath(withoutExtension(fileName) + ".stf");
    if (fileExists(cache)) {
        QImage picture;
        readPictureCache(cache, picture);
        return picture;
    }
    reportProblem("Unable to find: <" + fileName + ">", false);
    return {};
}

QImage loadGameImage(const ArchiveStack* archives, const std::string& name)
{
    if (isAbsolutePath(name)) {
        std::string path = name;
        return loadImageFile(path);
    }
    std::string stream;
    if (archives && archives->readFile(name, stream, -1)) {
        bool tooLarge = false;
        QImage picture = decodeImage(stream, &tooLarge, {}, formatHintOf(name));
        if (!tooLarge)
            return picture;
        // A picture that does not decode is the archive's own business; one
        // refused for its size is reported and replaced by ours.
        EntryLocation where = archives->find(name, -1);
        if (where.archiveIndex < 0) {
            // Our own folder's picture: nothing stands behind it.
            reportProblem("Unable to read: <" + withTrailingSlash(archives->folder()) + name + ">", false);
            return {};
        }
        const MountedArchive archive = archives->mounted(where.archiveIndex);
        reportProblem("Unable to read: <" + archive.fileName + ":" + name + ">", false);
    }
    std::string path = kDataImagesFolder + name;
    return loadImageFile(path);
}

std::string encodePng(const QImage& picture, PngPacking packing)
{
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // The writer maps quality to zlib's level: 0 packs hardest, 85 is level 1.
    writer.setQuality(packing == PngPacking::Fast ? 85 : 0);
    if (!writer.write(picture))
        return {};
    return bytes.toStdString();
}

} // namespace lumbra::inline assets
