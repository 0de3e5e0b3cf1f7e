/*
 * Builds picture files in memory and returns each as a string of raw bytes. One path hands a
 * QImage to Qt's writer; the others put the bytes together by hand, so that a caller can choose
 * header sizes, row order, palettes or interlacing. The BMP builders share one header routine and
 * then add their pixel rows, while the PNG builders prepare filtered scanlines for a common
 * routine that compresses them and wraps them in chunks. TGA and GIF are each written start to end
 * in their own function. No state is kept between calls, and nothing here touches the disk.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace lumbra {

namespace
{

// Lowest byte first, as BMP, TGA and GIF store numbers; bits above the low 16 are dropped.
void Little16(std::string& out, std::uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Low half before high half keeps the whole value little-endian: 0x11223344 becomes 44 33 22 11.
void Little32(std::string& out, std::uint32_t value)
{
    Little16(out, value & 0xFFFF);
    Little16(out, value >> 16);
}

// Highest byte first, the order PNG uses for lengths, sizes and checksums.
void Big32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::string PngChunk(const std::string& type, const std::string& data)
{
    std::string out;
    // The length counts the data alone, without type or checksum, so IEND with no data states 0.
    Big32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type as well as the data, so the two are joined before crc32 runs.
    const std::string body = type + data;
    out += body;
    Big32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

// File header, then an information header of headerSize bytes.
std::string BmpHeaders(std::int32_t width, std::int32_t height, int bitsPerPixel, int headerSize,
                       std::uint32_t compression, std::uint32_t paletteSize, std::uint32_t pixelBytes)
{
    std::string out = "BM";
    // Where the pixels start: 14 bytes of file header, the information header and 4 bytes per
    // palette entry. With a 40-byte header and 2 colours that is 14 + 40 + 8 = 62. The caller must
    // append exactly that palette and then the pixels.
    const std::uint32_t offset = 14 + static_cast<std::uint32_t>(headerSize) + 4 * paletteSize;
    Little32(out, offset + pixelBytes);
    Little32(out, 0);
    Little32(out, offset);
    Little32(out, static_cast<std::uint32_t>(headerSize));
    Little32(out, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored from the top; the cast keeps its two's complement bits,
    // so -2 is written as 0xFFFFFFFE.
    Little32(out, static_cast<std::uint32_t>(height));
    Little16(out, 1);
    Little16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Little32(out, compression);
    Little32(out, pixelBytes);
    Little32(out, 2835); // 72 dots an inch
    Little32(out, 2835);
    Little32(out, paletteSize);
    Little32(out, 0);
    // The fields so far make up 40 bytes. This part adds 16 of masks, 4 of colour space and 48 of
    // zeros to reach 108, and the next adds 16 more to reach 124.
    if (headerSize >= 108) {
        const bool masks = compression == 3;
        // Read as a little-endian number, a pixel stored as B, G, R, A has blue in its lowest byte
        // and alpha in its highest, which these masks describe.
        Little32(out, masks ? 0x00FF0000u : 0);
        Little32(out, masks ? 0x0000FF00u : 0);
        Little32(out, masks ? 0x000000FFu : 0);
        Little32(out, masks ? 0xFF000000u : 0);
        Little32(out, 0x73524742u); // "sRGB"
        out.append(36 + 12, '\0');  // end points and gamma, unused with sRGB
    }
    if (headerSize >= 124) {
        Little32(out, 4); // intent: pictures
        Little32(out, 0); // no profile
        Little32(out, 0);
        Little32(out, 0);
    }
    return out;
}

} // namespace

std::string EncodeWithQt(const QImage& picture, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    // A format Qt has no writer for fails here too, and the caller sees an empty string.
    if (!writer.write(picture))
        return {};
    return bytes.toStdString();
}

std::string BmpFile(const TestPicture& picture, int bitsPerPixel, int headerSize, bool topDown)
{
    const int bytes = bitsPerPixel / 8;
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes and are
    // stored as 12.
    const int rowBytes = (picture.Width * bytes + 3) / 4 * 4;
    // Compression 3 means bit masks, which need the room of a header of at least 108 bytes. Other
    // combinations are written as plain pixels, 0.
    const std::uint32_t compression = bitsPerPixel == 32 && headerSize >= 108 ? 3 : 0;
    // Only the header gets the negative height; the byte count below uses the positive one.
    std::string out = BmpHeaders(picture.Width, topDown ? -picture.Height : picture.Height, bitsPerPixel,
                                 headerSize, compression, 0,
                                 static_cast<std::uint32_t>(rowBytes * picture.Height));
    for (int row = 0; row < picture.Height; ++row) {
        // Picks the source row for each stored row. With height 3 and bottom-up order the rows are
        // read as 2, 1, 0.
        const int y = topDown ? row : picture.Height - 1 - row;
        std::string line;
        for (int x = 0; x < picture.Width; ++x) {
            const Rgba& p = picture.At(x, y);
            line += static_cast<char>(p.B);
            line += static_cast<char>(p.G);
            line += static_cast<char>(p.R);
            if (bytes == 4)
                line += static_cast<char>(p.A);
        }
        line.resize(static_cast<std::size_t>(rowBytes), '\0');
        out += line;
    }
    return out;
}

std::string BmpWithPalette(int width, int height, const std::vector<Rgba>& palette,
                           const std::vector<std::uint8_t>& indices)
{
    // One byte a pixel, rounded up to 4: a width of 5 gives rows of 8 bytes.
    const int rowBytes = (width + 3) / 4 * 4;
    std::string out = BmpHeaders(width, height, 8, 40, 0, static_cast<std::uint32_t>(palette.size()),
                                 static_cast<std::uint32_t>(rowBytes * height));
    for (const Rgba& colour : palette) {
        out += static_cast<char>(colour.B);
        out += static_cast<char>(colour.G);
        out += static_cast<char>(colour.R);
        // The fourth byte of a palette entry is reserved, so the colour's alpha is not stored.
        out += '\0';
    }
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        std::string line;
        // The indices must hold width * height entries; their values go out without a check
        // against the palette.
        for (int x = 0; x < width; ++x)
            line += static_cast<char>(indices[static_cast<std::size_t>(y * width + x)]);
        line.resize(static_cast<std::size_t>(rowBytes), '\0');
        out += line;
    }
    return out;
}

std::string BmpClaiming(std::int32_t width, std::int32_t height, int bitsPerPixel)
{
    // The header counts 16 pixel bytes whatever the dimensions say, so the stated file size, 54 +
    // 16 = 70, matches the real length while width and height need not.
    std::string out = BmpHeaders(width, height, bitsPerPixel, 40, 0, 0, 16);
    out.append(16, '\x7F');
    return out;
}

std::string TgaFile(const TestPicture& picture, bool withAlpha, bool topDown)
{
    std::string out;
    out += '\0'; // no identification field
    out += '\0'; // no colour map
    out += '\2'; // uncompressed true colour
    out.append(5, '\0');
    Little16(out, 0);
    Little16(out, 0);
    Little16(out, static_cast<std::uint32_t>(picture.Width));
    Little16(out, static_cast<std::uint32_t>(picture.Height));
    out += static_cast<char>(withAlpha ? 32 : 24);
    // The low bits give the number of alpha bits, and 0x20 says that the first stored row is the
    // top one. TGA rows follow each other without padding.
    out += static_cast<char>((withAlpha ? 8 : 0) | (topDown ? 0x20 : 0));
    for (int row = 0; row < picture.Height; ++row) {
        const int y = topDown ? row : picture.Height - 1 - row;
        for (int x = 0; x < picture.Width; ++x) {
            const Rgba& p = picture.At(x, y);
            out += static_cast<char>(p.B);
            out += static_cast<char>(p.G);
            out += static_cast<char>(p.R);
            if (withAlpha)
                out += static_cast<char>(p.A);
        }
    }
    // The version 2 footer: no extension area, no developer directory.
    Little32(out, 0);
    Little32(out, 0);
    // The length is passed explicitly because the signature ends in a zero byte, which a plain C
    // string would lose.
    out += std::string("TRUEVISION-XFILE.\0", 18);
    return out;
}

std::string GifFile(const TestPicture& picture)
{
    // Index 3 stays free for the transparent pixels.
    std::vector<Rgba> colours;
    std::vector<std::uint8_t> indices;
    bool transparent = false;
    for (const Rgba& p : picture.Pixels) {
        if (p.A == 0) {
            transparent = true;
            indices.push_back(3);
            continue;
        }
        // Only an alpha of exactly 0 counts as transparent; a half-transparent pixel is stored as
        // its opaque colour.
        const Rgba opaque{p.R, p.G, p.B, 255};
        auto found = std::find_if(colours.begin(), colours.end(), [&opaque](const Rgba& c) {
            return c.R == opaque.R && c.G == opaque.G && c.B == opaque.B;
        });
        if (found == colours.end()) {
            // With index 3 reserved, even in a picture without transparent pixels, a fourth opaque
            // colour ends the work with an empty string.
            if (colours.size() == 3)
                return {};
            colours.push_back(opaque);
            found = colours.end() - 1;
        }
        indices.push_back(static_cast<std::uint8_t>(found - colours.begin()));
    }
    // The table always has 4 entries, as the header states; unused ones are black.
    colours.resize(4, Rgba{0, 0, 0, 255});
    std::string out = "GIF89a";
    Little16(out, static_cast<std::uint32_t>(picture.Width));
    Little16(out, static_cast<std::uint32_t>(picture.Height));
    out += static_cast<char>(0x80 | 0x01); // a global table of 4 colours
    out += '\0';
    out += '\0';
    for (const Rgba& c : colours) {
        out += static_cast<char>(c.R);
        out += static_cast<char>(c.G);
        out += static_cast<char>(c.B);
    }
    // This block applies to the image that follows it, so it must come before the image
    // descriptor.
    if (transparent) {
        out += "\x21\xF9\x04";
        out += '\x01'; // a transparent index follows
        Little16(out, 0);
        out += '\x03';
        out += '\0';
    }
    out += '\x2C';
    Little32(out, 0);
    Little16(out, static_cast<std::uint32_t>(picture.Width));
    Little16(out, static_cast<std::uint32_t>(picture.Height));
    out += '\0';
    // Codes of 3 bits (minimum size 2): a clear code before every two
    // pixels keeps the decoder's table from growing past 3-bit codes.
    out += '\x02';
    std::string packed;
    std::uint32_t bits = 0;
    int count = 0;
    // Packs 3-bit codes from the lowest bit up and emits each full byte. Codes 4, 1, 2 add up to 4
    // + 8 + 128 = 140, so 0x8C goes out and one bit waits for the next code.
    auto put = [&](std::uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            packed += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // 4 is the clear code, the first value after the 4 colour indices. The first pixel after
        // it adds no table entry and the second adds entry 6, so the table never reaches 8, where
        // codes would widen to 4 bits.
        if (i % 2 == 0)
            put(4);
        put(indices[i]);
    }
    // 5 is the end code; the bits left over after it go out as a last byte filled up with zeros.
    put(5);
    if (count > 0)
        packed += static_cast<char>(bits & 0xFF);
    // Image data is cut into blocks of at most 255 bytes, as the length before each is a single
    // byte. 600 bytes become 255, 255 and 90, and the zero length after the loop ends the data.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string block = packed.substr(at, 255);
        out += static_cast<char>(block.size());
        out += block;
    }
    out += '\0';
    out += '\x3B';
    return out;
}

namespace
{
// Wraps scanlines in a complete PNG. The raw data must already have a filter byte before each row,
// and chunks are placed between IHDR and IDAT, where a palette has to stand.
std::string PngFile(int width, int height, char colourType, char interlace, const std::string& chunks,
                    const std::string& raw)
{
    // compressBound gives the largest size the result can need; compress then sets size to the
    // real one, and the string is cut to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string header;
    Big32(header, static_cast<std::uint32_t>(width));
    Big32(header, static_cast<std::uint32_t>(height));
    header += '\x08'; // 8 bits a channel or index
    header += colourType;
    header += '\0';
    header += '\0';
    header += interlace;
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + chunks + PngChunk("IDAT", packed) +
           PngChunk("IEND", "");
}
} // namespace

std::string PngWithPalette(int width, int height, const std::vector<Rgba>& palette,
                           const std::vector<std::uint8_t>& indices)
{
    std::string colours;
    for (const Rgba& c : palette) {
        colours += static_cast<char>(c.R);
        colours += static_cast<char>(c.G);
        colours += static_cast<char>(c.B);
    }
    std::string raw;
    for (int y = 0; y < height; ++y) {
        // Filter type 0: the row's bytes are stored as they are.
        raw += '\0';
        for (int x = 0; x < width; ++x)
            raw += static_cast<char>(indices[static_cast<std::size_t>(y * width + x)]);
    }
    // Colour type 3 makes each byte an index into PLTE.
    return PngFile(width, height, '\x03', '\0', PngChunk("PLTE", colours), raw);
}

std::string InterlacedPng(const TestPicture& picture)
{
    struct Pass {
        int X0, Y0, Dx, Dy;
    };
    // The seven Adam7 passes, each with its first column and row and its steps. Together they
    // visit each pixel once, and their order is fixed by the format.
    constexpr std::array<Pass, 7> kPasses = {
        Pass{0, 0, 8, 8}, Pass{4, 0, 8, 8}, Pass{0, 4, 4, 8}, Pass{2, 0, 4, 4},
        Pass{0, 2, 2, 4}, Pass{1, 0, 2, 2}, Pass{0, 1, 1, 2}};
    std::string raw;
    for (const Pass& pass : kPasses) {
        // A pass without pixels must leave no bytes at all, not even filter bytes. A 2 x 2 picture
        // uses only the first, sixth and seventh passes: (0,0), then (1,0), then (0,1) and (1,1),
        // in all 5 + 5 + 9 = 19 bytes.
        if (pass.X0 >= picture.Width || pass.Y0 >= picture.Height)
            continue;
        for (int y = pass.Y0; y < picture.Height; y += pass.Dy) {
            raw += '\0'; // no filter
            for (int x = pass.X0; x < picture.Width; x += pass.Dx) {
                const Rgba& p = picture.At(x, y);
                raw += static_cast<char>(p.R);
                raw += static_cast<char>(p.G);
                raw += static_cast<char>(p.B);
                raw += static_cast<char>(p.A);
            }
        }
    }
    return PngFile(picture.Width, picture.Height, '\x06', '\x01', "", raw);
}

} // namespace lumbra
