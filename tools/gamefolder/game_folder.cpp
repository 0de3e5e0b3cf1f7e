/*
 * Generates game folders for tests by arithmetic alone: pictures in flat colours worked out from
 * tile, mob and pack numbers, and sine tones encoded as Ogg Vorbis. MakeGameFolder drives the
 * rest: pictures become PNG bytes in memory, those bytes become entries of zip archives, and the
 * tones go straight to files. The colour functions serve the painting code and are open to callers
 * too, so a test can compute the colour it expects instead of repeating a formula. Failure travels
 * up as an empty string or false, and no state is kept between calls.
 */
#include "game_folder.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <vorbis/vorbisenc.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace lumbra {

namespace fs = std::filesystem;

namespace
{

// A bare file name has an empty parent, and create_directories can report an error for an empty
// path, so that case is skipped and counts as success. Folders that already exist are no error.
bool MakeParentFolders(const std::string& path)
{
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty())
        fs::create_directories(parent, ec);
    return !ec;
}

// An open that fails leaves the stream in a failed state, which turns the write into a no-op, so
// the one test at the end covers both the open and the write.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    if (!MakeParentFolders(path))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Gives each mob its step in the skin colour formulas. "char" has no branch of its own: it gets 0,
// as does a name that is not known here.
int MobNumber(const std::string& mob)
{
    if (mob == "zombie")
        return 1;
    if (mob == "creeper")
        return 2;
    return 0;
}

} // namespace

// The cast comes before the multiplication so that the pixel count is worked out in size_t and not
// in int. Neither side may be negative.
TestPicture::TestPicture(int width, int height, Rgba fill)
    : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill)
{
}

// The rectangle may hang over any edge or lie wholly outside; the test on each pixel clips it,
// which matters because At does no bounds check. A width or height of zero or less paints nothing.
void TestPicture::FillRect(int x, int y, int w, int h, Rgba colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (i >= 0 && j >= 0 && i < Width && j < Height)
                At(i, j) = colour;
}

std::string EncodePng(const TestPicture& picture, bool withAlpha)
{
    QImage image(picture.Width, picture.Height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A picture with no width or no height gives a null image, as does a failed allocation. The
    // empty string returned is what WritePng takes as failure.
    if (image.isNull())
        return {};
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            const Rgba& p = picture.At(x, y);
            // Without alpha the pixel is forced to 255, so a transparent tile such as (15, 15)
            // comes out as opaque black.
            image.setPixel(x, y, qRgba(p.R, p.G, p.B, withAlpha ? p.A : 255));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // packed hardest, as the game's own files are
    if (!writer.write(image))
        return {};
    return bytes.toStdString();
}

std::string PngClaimingSize(std::uint32_t width, std::uint32_t height)
{
    // PNG stores its numbers with the high byte first. 256 is 0x00000100 and comes out as the
    // bytes 0, 0, 1, 0.
    auto bigEndian = [](std::uint32_t value) {
        std::string out;
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFF);
        return out;
    };
    // A chunk is length, type, data and checksum. The length counts the data alone, while the
    // checksum covers type and data, which is why the two are joined in body first.
    auto chunk = [&bigEndian](const std::string& type, const std::string& data) {
        std::string body = type + data;
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
        return bigEndian(static_cast<std::uint32_t>(data.size())) + body +
               bigEndian(static_cast<std::uint32_t>(crc));
    };
    // 8-bit grey, no interlace; the data is one row's worth of zero bytes
    // (filter byte and two pixels), so the stream ends long before the rows do.
    std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x00\x00\x00\x00", 5);
    const std::string row(3, '\0');
    // compress2 needs room for the worst case, which compressBound gives. It then sets packedSize
    // to the length really used, and the string is cut to that below.
    std::string packed(compressBound(static_cast<uLong>(row.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(row.data()),
              static_cast<uLong>(row.size()), 9);
    packed.resize(packedSize);
    // The chunks and their checksums are well formed; only the size stated in the header disagrees
    // with the data. A decoder therefore gets past the chunk checks and meets the claimed size
    // itself.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", packed) +
           chunk("IEND", "");
}

bool WritePng(const std::string& path, const TestPicture& picture, bool withAlpha)
{
    std::string bytes = EncodePng(picture, withAlpha);
    return !bytes.empty() && WriteBytes(path, bytes);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels,
              bool withAlpha)
{
    // EncodePng reads Width times Height pixels through the unchecked At, so the vector must have
    // exactly that length before it becomes a picture. 2 x 2 needs 4 pixels; with 3 the call
    // returns false and writes nothing.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return false;
    TestPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels = pixels;
    return WritePng(path, picture, withAlpha);
}

bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    if (!MakeParentFolders(path))
        return false;
    int error = 0;
    // ZIP_TRUNCATE drops what an existing archive at this path held, so entries of an earlier run
    // cannot survive into the new one.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const ZipEntry& entry : entries) {
        // The entries outlive zip_close, which is when libzip reads the buffers.
        zip_source_t* source = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
        if (!source) {
            zip_discard(archive);
            return false;
        }
        // ZIP_FL_OVERWRITE makes a repeated name replace the earlier entry instead of failing. On
        // success the archive owns the source; on failure it still belongs to this function and
        // must be freed before the archive is discarded.
        zip_int64_t index =
            zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The archive is written here, not in the loop, so disk errors show up at this point. A failed
    // zip_close leaves the archive open, hence the discard.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return true;
}

bool WriteOggTone(const std::string& path, double seconds, int rate, int channels, double frequency)
{
    // The range is checked before the cast, since a negative count turned into size_t would ask
    // for an enormous vector.
    if (channels < 1 || channels > 2)
        return false;
    return WriteOggTone(path, seconds, rate, std::vector<double>(static_cast<std::size_t>(channels), frequency));
}

bool WriteOggTone(const std::string& path, double seconds, int rate, const std::vector<double>& frequencies)
{
    const int channels = static_cast<int>(frequencies.size());
    // Zero seconds gives a file of headers alone, which decoders must cope with.
    if (seconds < 0 || rate <= 0 || channels < 1 || channels > 2 || !MakeParentFolders(path))
        return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;

    vorbis_info info;
    vorbis_info_init(&info);
    // On failure only the info structure has been set up, so it is the only one to clear.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Test tone");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The file holds a single logical stream, so a fixed serial number cannot clash with another,
    // and it keeps the number the same from run to run.
    ogg_stream_init(&stream, 1234);

    auto writePage = [&file](const ogg_page& page) {
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Vorbis wants the audio to begin on a fresh page. Flushing forces the three header packets
    // out now, where ogg_stream_pageout would wait for a page to fill and could mix them with
    // sound.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    // Two seconds at 22050 Hz are 44100 samples: 43 chunks of 1024 make 44032, a last one holds
    // 68, and the next turn finds a count of 0 and ends the stream.
    const long total = std::lround(seconds * rate);
    const long chunk = 1024;
    long done = 0;
    bool finished = false;
    while (!finished) {
        long count = std::min(chunk, total - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c) {
                    // The angle is taken from done + i, the position in the whole tone, so the
                    // wave runs on without a jump where one chunk meets the next. The factor 0.5
                    // keeps the peaks at half of full scale.
                    const double f = frequencies[static_cast<std::size_t>(c)];
                    // A channel of frequency 0 stays silent.
                    buffer[c][i] = f > 0 ? static_cast<float>(
                                               0.5 * std::sin(2.0 * std::numbers::pi * f * double(done + i) / rate))
                                         : 0.0f;
                }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        }
        // The encoder gathers samples into blocks of its own sizes, so one chunk may yield no
        // block or several. Both inner loops must run until empty before more samples go in, or
        // packets would be left behind.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page))
                        finished = true;
                }
            }
        }
        // After the end was signalled and the blocks were drained there is nothing more to encode,
        // so the loop stops even if no page carried the end mark.
        if (count <= 0)
            finished = true;
    }
    // Writes packets still waiting for a full page, which is the usual case for a short tone.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage(page);

    // Taken down in the reverse order of set-up: the block refers to the analysis state, and that
    // refers to info, so info goes last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(file);
}

// The steps of 16 keep red and green different from tile to tile and within a byte: column 15
// gives 248. Tile (1, 0) is (24, 8, 40).
Rgba GameTileColour(int column, int row)
{
    if (column == 15 && row == 15)
        return Rgba{0, 0, 0, 0};
    return Rgba{static_cast<std::uint8_t>(16 * column + 8), static_cast<std::uint8_t>(16 * row + 8), 40,
                 255};
}

// Red and green match GameTileColour, so only blue tells the source: 40 for the game, 200 to 240
// for packs. The blue values repeat after six packs, so pack 6 looks like pack 0.
Rgba PackTileColour(int pack, int column, int row)
{
    if (column == 15 && row == 15)
        return Rgba{0, 0, 0, 0};
    return Rgba{static_cast<std::uint8_t>(16 * column + 8), static_cast<std::uint8_t>(16 * row + 8),
                 static_cast<std::uint8_t>(200 + 8 * (pack % 6)), 255};
}

namespace
{
// Takes the colour function as a parameter so that game and pack terrain share one layout of 16 x
// 16 tiles. The squares cover the whole picture, so nothing of the default fill remains.
template <typename Colour> TestPicture Terrain(int tileSize, Colour colour)
{
    TestPicture picture(16 * tileSize, 16 * tileSize);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            picture.FillRect(c * tileSize, r * tileSize, tileSize, tileSize, colour(c, r));
    return picture;
}
} // namespace

TestPicture GameTerrain(int tileSize)
{
    return Terrain(tileSize, [](int c, int r) { return GameTileColour(c, r); });
}

TestPicture PackTerrain(int pack, int tileSize)
{
    return Terrain(tileSize, [pack](int c, int r) { return PackTileColour(pack, c, r); });
}

// Red tells the mob and green the pack: a zombie of pack 0 is (120, 110, 30), the game's own
// zombie, pack -1, is (120, 100, 30).
Rgba SkinBaseColour(const std::string& mob, int pack)
{
    int m = MobNumber(mob);
    return Rgba{static_cast<std::uint8_t>(60 + 60 * m), static_cast<std::uint8_t>(100 + 10 * (pack + 1)), 30,
                 255};
}

// Here green tells the mob and blue the pack. Red is 230, which no base colour reaches, as those
// stop at 180.
Rgba SkinFaceColour(const std::string& mob, int pack)
{
    int m = MobNumber(mob);
    return Rgba{230, static_cast<std::uint8_t>(40 + 60 * m),
                 static_cast<std::uint8_t>(120 + 10 * (pack + 1)), 255};
}

// Animation frames lie side by side, 64 pixels apart, each with its own face: the second starts at
// x 72. A frame count below 1 is treated as 1.
TestPicture Skin(const std::string& mob, int pack, int frames)
{
    TestPicture picture(64 * std::max(frames, 1), 32, SkinBaseColour(mob, pack));
    for (int f = 0; f < std::max(frames, 1); ++f)
        picture.FillRect(64 * f + 8, 8, 8, 8, SkinFaceColour(mob, pack));
    return picture;
}

// Pack -1 gives red 20 and pack 0 gives 50. From pack 7 on the value passes 255 and wraps: 260 is
// stored as 4.
Rgba PackIconColour(int pack)
{
    return Rgba{static_cast<std::uint8_t>(20 + 30 * (pack + 1)), 90, 160, 255};
}

bool MakeGameFolder(const std::string& dir, const GameFolderOptions& options)
{
    // An empty dir stays empty, so the paths are then relative to the current folder rather than
    // to the root of the disk.
    std::string root = dir;
    if (!root.empty() && root.back() != '/')
        root += '/';
    std::error_code ec;
    fs::create_directories(root + "bin", ec);
    if (ec)
        return false;
    bool ok = true;
    if (options.Jar) {
        std::vector<ZipEntry> entries;
        if (options.JarTerrain)
            entries.push_back({"terrain.png", EncodePng(GameTerrain())});
        if (options.JarSkins)
            for (const char* mob : {"char", "zombie", "creeper"})
                entries.push_back({std::string("mob/") + mob + ".png", EncodePng(Skin(mob))});
        if (options.JarPackFiles) {
            entries.push_back({"pack.txt", "The default look"});
            entries.push_back({"pack.png", EncodePng(TestPicture(64, 64, PackIconColour(-1)))});
        }
        // The manifest goes in whatever the options say, so the jar has at least one entry even
        // with the pictures turned off.
        entries.push_back({"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n", true});
        // The call stands before "&& ok" here and below so that it runs even after an earlier
        // failure. One file that cannot be written does not keep the others from being made.
        ok = WriteZip(root + "bin/minecraft.jar", entries) && ok;
    }
    for (std::size_t i = 0; i < options.Packs.size(); ++i) {
        const TexturePackOptions& pack = options.Packs[i];
        // The position in the list is the pack's number in the colour formulas, so reordering
        // Packs changes the colours of each pack that moves.
        int number = static_cast<int>(i);
        std::vector<ZipEntry> entries;
        if (pack.Terrain)
            entries.push_back({"terrain.png", EncodePng(PackTerrain(number, pack.TerrainTileSize))});
        if (pack.Skins)
            for (const char* mob : {"char", "zombie", "creeper"})
                entries.push_back({std::string("mob/") + mob + ".png", EncodePng(Skin(mob, number))});
        if (pack.PackText)
            entries.push_back({"pack.txt", pack.Description});
        if (pack.PackIcon)
            entries.push_back(
                {"pack.png", EncodePng(TestPicture(pack.IconSize, pack.IconSize, PackIconColour(number)))});
        ok = WriteZip(root + "texturepacks/" + pack.FileName, entries) && ok;
    }
    // Repeats what WriteZip does for a listed pack, so that the folder is also there when the list
    // is empty.
    fs::create_directories(root + "texturepacks", ec);
    if (options.Music) {
        ok = WriteOggTone(root + "resources/music/calm1.ogg", options.MusicSeconds, 22050, 1, 440) && ok;
        ok = WriteOggTone(root + "resources/music/calm2.ogg", options.MusicSeconds, 44100, 2, 660) && ok;
        ok =
            WriteOggTone(root + "resources/newmusic/hal1.ogg", options.MusicSeconds + 1, 44100, 2, 880) && ok;
    }
    return ok;
}

} // namespace lumbra
