/*
 * Decodes the picture and the glyph block of a font file from a byte buffer, and builds such a
 * file from both. The two readers are independent: the picture is read forward from the first
 * byte, while the glyph block is found from the end of the buffer through the trailer. Both empty
 * their result first and clear the error text only on success. The writer emits fields in the
 * order the readers take them, and both sides swap red and blue, since the file holds blue first.
 */
#include "render/font_file.h"

#include <cstring>

#include "platform/text_and_files.h"

namespace lumbra::inline render {

namespace
{

constexpr std::uint8_t kRawSignature[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kRunLengthSignature[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// The 12 signature bytes, width and height of 2 bytes each, then depth and descriptor of 1 each:
// 12 + 4 + 2 = 18.
constexpr std::size_t kTgaHeaderSize = 18;
// 2 bytes for the character, four 4-byte integers and four 8-byte doubles: 2 + 16 + 32 = 50. A
// change to the record must change this number, the reader and the writer together.
constexpr std::size_t kGlyphRecordSize = 50;
constexpr std::size_t kTrailerSize = 10;

// A bounds-checked little-endian reader over a byte buffer.
class ByteReader
{
public:
    ByteReader(std::string_view bytes, std::size_t position) : m_bytes(bytes), m_position(position) {}

    // The position is tested first because the unsigned subtraction would wrap to a huge number
    // for a position past the end, as a damaged block offset can give.
    bool has(std::size_t count) const { return m_position <= m_bytes.size() && m_bytes.size() - m_position >= count; }
    std::size_t remaining() const { return m_position <= m_bytes.size() ? m_bytes.size() - m_position : 0; }

    // Indexes without a check, unlike the wider reads, so the caller must know that a byte is
    // left.
    std::uint8_t byte() { return static_cast<std::uint8_t>(m_bytes[m_position++]); }
    // Callers check Has() first; a read past the end gives 0.
    std::uint16_t u16() { return advanced(readLittleEndian16(m_bytes, m_position), 2); }
    std::uint32_t u32() { return advanced(readLittleEndian32(m_bytes, m_position), 4); }
    std::uint64_t u64()
    {
        // Read in its own statement because the low half comes first in the file, and the operands
        // of | may be evaluated in either order.
        std::uint64_t low = u32();
        return low | (static_cast<std::uint64_t>(u32()) << 32);
    }
    double f64()
    {
        std::uint64_t raw = u64();
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    // The view points into the original buffer and copies nothing. substr shortens it when fewer
    // than count bytes are left, so callers check the length first.
    std::string_view take(std::size_t count)
    {
        std::string_view part = m_bytes.substr(m_position, count);
        m_position += count;
        return part;
    }

private:
    // The field read at Position (0 when the bytes ran out), moving past it.
    template <typename T> T advanced(std::optional<T> field, std::size_t width)
    {
        m_position += width;
        return field.value_or(0);
    }

    std::string_view m_bytes;
    std::size_t m_position;
};

void putU64(std::string& out, std::uint64_t value)
{
    appendLittleEndian32(out, static_cast<std::uint32_t>(value));
    appendLittleEndian32(out, static_cast<std::uint32_t>(value >> 32));
}

void putF64(std::string& out, double value)
{
    std::uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    putU64(out, raw);
}

// A file pixel (blue, green, red, alpha) into the picture's order.
void storePixel(const std::uint8_t* file, std::uint8_t* target, std::uint32_t bytesPerPixel)
{
    target[0] = file[2];
    target[1] = file[1];
    target[2] = file[0];
    if (bytesPerPixel == 4)
        target[3] = file[3];
}

void putPixel(std::string& out, const std::uint8_t* pixel, std::uint32_t bytesPerPixel)
{
    out.push_back(static_cast<char>(pixel[2]));
    out.push_back(static_cast<char>(pixel[1]));
    out.push_back(static_cast<char>(pixel[0]));
    if (bytesPerPixel == 4)
        out.push_back(static_cast<char>(pixel[3]));
}

// Packets never cross a row, as readers of the format expect.
void putRunLengthRow(std::string& out, const std::uint8_t* row, std::uint32_t width, std::uint32_t bpp)
{
    auto same = [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(row + a * bpp, row + b * bpp, bpp) == 0;
    };
    std::uint32_t x = 0;
    while (x < width) {
        std::uint32_t run = 1;
        // 128 is the longest run one header byte can state, so a longer one is split: 300 equal
        // pixels become packets of 128, 128 and 44.
        while (x + run < width && run < 128 && same(x, x + run))
            ++run;
        if (run >= 2) {
            // Runs of 2 to 128 give headers 129 to 255; the reader gets the length back as header
            // - 127.
            out.push_back(static_cast<char>(127 + run));
            putPixel(out, row + x * bpp, bpp);
            x += run;
            continue;
        }
        // Raw packet: up to the next pair of equal pixels.
        std::uint32_t count = 1;
        // For pixels A B C C, count grows to 2 and stops there because the next two are equal: a
        // raw packet of A B, then a run of two C. The row's last pixel has no neighbour to compare
        // and joins the raw packet.
        while (x + count < width && count < 128 && !(x + count + 1 < width && same(x + count, x + count + 1)))
            ++count;
        out.push_back(static_cast<char>(count - 1));
        for (std::uint32_t i = 0; i < count; ++i)
            putPixel(out, row + (x + i) * bpp, bpp);
        x += count;
    }
}

} // namespace

bool readFontPicture(std::string_view bytes, FontPicture& picture, std::string& error)
{
    picture = FontPicture{};
    if (bytes.size() < 12) {
        error = "the picture header is cut short";
        return false;
    }
    bool runLength;
    if (std::memcmp(bytes.data(), kRawSignature, 12) == 0)
        runLength = false;
    else if (std::memcmp(bytes.data(), kRunLengthSignature, 12) == 0)
        runLength = true;
    else {
        error = "the picture is not an uncompressed or run-length true-colour TGA";
        return false;
    }
    if (bytes.size() < kTgaHeaderSize) {
        error = "the picture header is cut short";
        return false;
    }
    ByteReader reader(bytes, 12);
    std::uint32_t width = reader.u16();
    std::uint32_t height = reader.u16();
    std::uint32_t depth = reader.byte();
    reader.byte(); // descriptor, not used
    if (width == 0 || height == 0) {
        error = "the picture has no pixels";
        return false;
    }
    if (width > kMaxFontPictureSide || height > kMaxFontPictureSide) {
        error = "the picture is larger than " + std::to_string(kMaxFontPictureSide) + " pixels on a side";
        return false;
    }
    if (depth != 24 && depth != 32) {
        error = "the picture has " + std::to_string(depth) + " bits per pixel, not 24 or 32";
        return false;
    }
    const std::uint32_t bpp = depth / 8;
    const std::uint64_t pixelCount = std::uint64_t{width} * height;
    const std::uint64_t size = pixelCount * bpp;

    // Check what the file can hold before reserving memory for it, so a
    // damaged header cannot ask for gigabytes.
    if (!runLength && reader.remaining() < size) {
        error = "the picture's pixels are cut short";
        return false;
    }
    // A packet yields at most 128 pixels, and a run of that length costs 1 + bpp bytes. The extra
    // 128 makes up for the division rounding down: 10 bytes at 24 bits give 10 / 4 = 2, so up to
    // 384 pixels pass. This is only a rough upper bound; the loop below does the exact checks.
    if (runLength && pixelCount > std::uint64_t{reader.remaining()} / (1 + bpp) * 128 + 128) {
        error = "the picture's pixels are cut short";
        return false;
    }

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size));
    if (!runLength) {
        const auto* source = reinterpret_cast<const std::uint8_t*>(reader.take(size).data());
        for (std::uint64_t i = 0; i < pixelCount; ++i)
            storePixel(source + i * bpp, pixels.data() + i * bpp, bpp);
    } else {
        std::uint64_t stored = 0;
        while (stored < pixelCount) {
            if (!reader.has(1)) {
                error = "the picture's pixels are cut short";
                return false;
            }
            std::uint32_t header = reader.byte();
            bool run = header >= 128;
            // Header 130 is a run of 3 pixels from one stored pixel; header 2 is 3 raw pixels
            // stored one after another.
            std::uint64_t count = run ? header - 127 : header + 1;
            // Counted against the whole picture rather than the row, so packets that cross rows
            // are accepted although the writer makes none. It must come before storing, as the
            // buffer holds exactly pixelCount pixels.
            if (stored + count > pixelCount) {
                error = "a run-length packet runs past the end of the picture";
                return false;
            }
            if (!reader.has(run ? bpp : count * bpp)) {
                error = "the picture's pixels are cut short";
                return false;
            }
            if (run) {
                const auto* source = reinterpret_cast<const std::uint8_t*>(reader.take(bpp).data());
                for (std::uint64_t i = 0; i < count; ++i)
                    storePixel(source, pixels.data() + (stored + i) * bpp, bpp);
            } else {
                const auto* source = reinterpret_cast<const std::uint8_t*>(reader.take(count * bpp).data());
                for (std::uint64_t i = 0; i < count; ++i)
                    storePixel(source + i * bpp, pixels.data() + (stored + i) * bpp, bpp);
            }
            stored += count;
        }
    }
    picture.width = width;
    picture.height = height;
    picture.bytesPerPixel = bpp;
    picture.pixels = std::move(pixels);
    error.clear();
    return true;
}

bool readGlyphTable(std::string_view bytes, GlyphTable& block, std::string& error)
{
    block = GlyphTable{};
    // The default reason for every plain failure return below; only the tag test replaces it.
    error = kFontNotValidText;
    if (bytes.size() < kTrailerSize)
        return false;
    ByteReader trailer(bytes, bytes.size() - kTrailerSize);
    if (trailer.take(2) != "FS")
        return false;
    // Only the low 32 bits of the offset count.
    const std::uint32_t offset = static_cast<std::uint32_t>(trailer.u64());
    // The offset comes from the file and may lie past the end, in which case has() answers false.
    ByteReader reader(bytes, offset);
    if (!reader.has(4))
        return false;
    std::string_view tag = reader.take(4);
    if (tag != "FStd") {
        // A block whose tag ends in "td" is a damaged tag; any other is a
        // block of another version of the format.
        if (tag.substr(2) != "td")
            error = kFontVersionMismatchText;
        return false;
    }
    if (!reader.has(8))
        return false;
    const std::int32_t count = static_cast<std::int32_t>(reader.u32());
    const std::uint32_t spaceWidth = reader.u32();
    // Dividing the bytes left avoids an overflowing count * 50: with 120 bytes left, 120 / 50
    // allows 2 records. The test must come before the resize, and it covers every read in the
    // loop, which has no checks of its own.
    if (count < 0 || reader.remaining() / kGlyphRecordSize < static_cast<std::uint32_t>(count))
        return false;

    block.spaceWidth = spaceWidth;
    block.glyphs.resize(static_cast<std::size_t>(count));
    for (FontGlyph& glyph : block.glyphs) {
        glyph.character = reader.u16();
        glyph.xOffset = static_cast<std::int32_t>(reader.u32());
        glyph.xAdvance = static_cast<std::int32_t>(reader.u32());
        glyph.width = reader.u32();
        glyph.height = reader.u32();
        glyph.u0 = reader.f64();
        glyph.v0 = reader.f64();
        glyph.u1 = reader.f64();
        glyph.v1 = reader.f64();
    }
    error.clear();
    return true;
}

std::string writeFontFile(const FontPicture& picture, const GlyphTable& block, bool runLength)
{
    std::string out;
    const std::uint32_t bpp = picture.bytesPerPixel;
    // Each side is stored in 16 bits, so 65535 is the largest the header can state. The size
    // comparison keeps the row pointers below inside the pixel buffer.
    if ((bpp != 3 && bpp != 4) || picture.width == 0 || picture.height == 0 || picture.width > 0xFFFF ||
        picture.height > 0xFFFF || picture.pixels.size() != std::size_t{picture.width} * picture.height * bpp)
        return out;
    const std::uint8_t* signature = runLength ? kRunLengthSignature : kRawSignature;
    out.append(reinterpret_cast<const char*>(signature), 12);
    appendLittleEndian16(out, static_cast<std::uint16_t>(picture.width));
    appendLittleEndian16(out, static_cast<std::uint16_t>(picture.height));
    out.push_back(static_cast<char>(picture.bytesPerPixel * 8));
    // Descriptor: alpha bits, origin at the lower left.
    out.push_back(static_cast<char>(picture.bytesPerPixel == 4 ? 8 : 0));

    const std::size_t rowBytes = std::size_t{picture.width} * bpp;
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.pixels.data() + y * rowBytes;
        if (runLength)
            putRunLengthRow(out, row, picture.width, bpp);
        else
            for (std::uint32_t x = 0; x < picture.width; ++x)
                putPixel(out, row + x * bpp, bpp);
    }

    // Counted from the start of the file, picture header included. A raw 2 x 2 picture at 24 bits
    // takes 18 + 12 bytes, so the block starts at 30; with no glyphs it is 12 bytes long, the
    // trailer starts at 42 and the file has 52 bytes.
    const std::uint64_t blockOffset = out.size();
    out += "FStd";
    appendLittleEndian32(out, static_cast<std::uint32_t>(block.glyphs.size()));
    appendLittleEndian32(out, block.spaceWidth);
    for (const FontGlyph& glyph : block.glyphs) {
        appendLittleEndian16(out, glyph.character);
        appendLittleEndian32(out, static_cast<std::uint32_t>(glyph.xOffset));
        appendLittleEndian32(out, static_cast<std::uint32_t>(glyph.xAdvance));
        appendLittleEndian32(out, glyph.width);
        appendLittleEndian32(out, glyph.height);
        putF64(out, glyph.u0);
        putF64(out, glyph.v0);
        putF64(out, glyph.u1);
        putF64(out, glyph.v1);
    }
    out += "FS";
    putU64(out, blockOffset);
    return out;
}

} // namespace lumbra::inline render
