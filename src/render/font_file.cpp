#include "render/font_file.h"

#include <cstring>

#include "platform/text_and_files.h"

namespace
{

constexpr std::uint8_t RawSignature[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t RunLengthSignature[12] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::size_t TgaHeaderSize = 18;
constexpr std::size_t GlyphRecordSize = 50;
constexpr std::size_t TrailerSize = 10;

// A bounds-checked little-endian reader over a byte buffer.
class ByteReader
{
public:
    ByteReader(std::string_view bytes, std::size_t position) : Bytes(bytes), Position(position) {}

    bool Has(std::size_t count) const { return Position <= Bytes.size() && Bytes.size() - Position >= count; }
    std::size_t Remaining() const { return Position <= Bytes.size() ? Bytes.size() - Position : 0; }

    std::uint8_t Byte() { return static_cast<std::uint8_t>(Bytes[Position++]); }
    // Callers check Has() first; a read past the end gives 0.
    std::uint16_t U16() { return Advanced(ReadLittleEndian16(Bytes, Position), 2); }
    std::uint32_t U32() { return Advanced(ReadLittleEndian32(Bytes, Position), 4); }
    std::uint64_t U64()
    {
        std::uint64_t low = U32();
        return low | (static_cast<std::uint64_t>(U32()) << 32);
    }
    double F64()
    {
        std::uint64_t raw = U64();
        double value;
        std::memcpy(&value, &raw, sizeof value);
        return value;
    }
    std::string_view Take(std::size_t count)
    {
        std::string_view part = Bytes.substr(Position, count);
        Position += count;
        return part;
    }

private:
    // The field read at Position (0 when the bytes ran out), moving past it.
    template <typename T> T Advanced(std::optional<T> field, std::size_t width)
    {
        Position += width;
        return field.value_or(0);
    }

    std::string_view Bytes;
    std::size_t Position;
};

void PutU64(std::string& out, std::uint64_t value)
{
    AppendLittleEndian32(out, static_cast<std::uint32_t>(value));
    AppendLittleEndian32(out, static_cast<std::uint32_t>(value >> 32));
}

void PutF64(std::string& out, double value)
{
    std::uint64_t raw;
    std::memcpy(&raw, &value, sizeof raw);
    PutU64(out, raw);
}

// A file pixel (blue, green, red, alpha) into the picture's order.
void StorePixel(const std::uint8_t* file, std::uint8_t* target, std::uint32_t bytesPerPixel)
{
    target[0] = file[2];
    target[1] = file[1];
    target[2] = file[0];
    if (bytesPerPixel == 4)
        target[3] = file[3];
}

void PutPixel(std::string& out, const std::uint8_t* pixel, std::uint32_t bytesPerPixel)
{
    out.push_back(static_cast<char>(pixel[2]));
    out.push_back(static_cast<char>(pixel[1]));
    out.push_back(static_cast<char>(pixel[0]));
    if (bytesPerPixel == 4)
        out.push_back(static_cast<char>(pixel[3]));
}

// Packets never cross a row, as readers of the format expect.
void PutRunLengthRow(std::string& out, const std::uint8_t* row, std::uint32_t width, std::uint32_t bpp)
{
    auto same = [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(row + a * bpp, row + b * bpp, bpp) == 0;
    };
    std::uint32_t x = 0;
    while (x < width) {
        std::uint32_t run = 1;
        while (x + run < width && run < 128 && same(x, x + run))
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<char>(127 + run));
            PutPixel(out, row + x * bpp, bpp);
            x += run;
            continue;
        }
        // Raw packet: up to the next pair of equal pixels.
        std::uint32_t count = 1;
        while (x + count < width && count < 128 && !(x + count + 1 < width && same(x + count, x + count + 1)))
            ++count;
        out.push_back(static_cast<char>(count - 1));
        for (std::uint32_t i = 0; i < count; ++i)
            PutPixel(out, row + (x + i) * bpp, bpp);
        x += count;
    }
}

} // namespace

bool ReadFontPicture(std::string_view bytes, TFontPicture& picture, std::string& error)
{
    picture = TFontPicture{};
    if (bytes.size() < 12) {
        error = "the picture header is cut short";
        return false;
    }
    bool runLength;
    if (std::memcmp(bytes.data(), RawSignature, 12) == 0)
        runLength = false;
    else if (std::memcmp(bytes.data(), RunLengthSignature, 12) == 0)
        runLength = true;
    else {
        error = "the picture is not an uncompressed or run-length true-colour TGA";
        return false;
    }
    if (bytes.size() < TgaHeaderSize) {
        error = "the picture header is cut short";
        return false;
    }
    ByteReader reader(bytes, 12);
    std::uint32_t width = reader.U16();
    std::uint32_t height = reader.U16();
    std::uint32_t depth = reader.Byte();
    reader.Byte(); // descriptor, not used
    if (width == 0 || height == 0) {
        error = "the picture has no pixels";
        return false;
    }
    if (width > MaxFontPictureSide || height > MaxFontPictureSide) {
        error = "the picture is larger than " + std::to_string(MaxFontPictureSide) + " pixels on a side";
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
    if (!runLength && reader.Remaining() < size) {
        error = "the picture's pixels are cut short";
        return false;
    }
    if (runLength && pixelCount > std::uint64_t{reader.Remaining()} / (1 + bpp) * 128 + 128) {
        error = "the picture's pixels are cut short";
        return false;
    }

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size));
    if (!runLength) {
        const auto* source = reinterpret_cast<const std::uint8_t*>(reader.Take(size).data());
        for (std::uint64_t i = 0; i < pixelCount; ++i)
            StorePixel(source + i * bpp, pixels.data() + i * bpp, bpp);
    } else {
        std::uint64_t stored = 0;
        while (stored < pixelCount) {
            if (!reader.Has(1)) {
                error = "the picture's pixels are cut short";
                return false;
            }
            std::uint32_t header = reader.Byte();
            bool run = header >= 128;
            std::uint64_t count = run ? header - 127 : header + 1;
            if (stored + count > pixelCount) {
                error = "a run-length packet runs past the end of the picture";
                return false;
            }
            if (!reader.Has(run ? bpp : count * bpp)) {
                error = "the picture's pixels are cut short";
                return false;
            }
            if (run) {
                const auto* source = reinterpret_cast<const std::uint8_t*>(reader.Take(bpp).data());
                for (std::uint64_t i = 0; i < count; ++i)
                    StorePixel(source, pixels.data() + (stored + i) * bpp, bpp);
            } else {
                const auto* source = reinterpret_cast<const std::uint8_t*>(reader.Take(count * bpp).data());
                for (std::uint64_t i = 0; i < count; ++i)
                    StorePixel(source + i * bpp, pixels.data() + (stored + i) * bpp, bpp);
            }
            stored += count;
        }
    }
    picture.Width = width;
    picture.Height = height;
    picture.BytesPerPixel = bpp;
    picture.Pixels = std::move(pixels);
    error.clear();
    return true;
}

bool ReadFontGlyphBlock(std::string_view bytes, TFontGlyphBlock& block, std::string& error)
{
    block = TFontGlyphBlock{};
    error = FontNotValidText;
    if (bytes.size() < TrailerSize)
        return false;
    ByteReader trailer(bytes, bytes.size() - TrailerSize);
    if (trailer.Take(2) != "FS")
        return false;
    // Only the low 32 bits of the offset count.
    const std::uint32_t offset = static_cast<std::uint32_t>(trailer.U64());
    ByteReader reader(bytes, offset);
    if (!reader.Has(4))
        return false;
    std::string_view tag = reader.Take(4);
    if (tag != "FStd") {
        // A block whose tag ends in "td" is a damaged tag; any other is a
        // block of another version of the format.
        if (tag.substr(2) != "td")
            error = FontVersionMismatchText;
        return false;
    }
    if (!reader.Has(8))
        return false;
    const std::int32_t count = static_cast<std::int32_t>(reader.U32());
    const std::uint32_t spaceWidth = reader.U32();
    if (count < 0 || reader.Remaining() / GlyphRecordSize < static_cast<std::uint32_t>(count))
        return false;

    block.SpaceWidth = spaceWidth;
    block.Glyphs.resize(static_cast<std::size_t>(count));
    for (TFontGlyph& glyph : block.Glyphs) {
        glyph.Char = reader.U16();
        glyph.XOffset = static_cast<std::int32_t>(reader.U32());
        glyph.XAdvance = static_cast<std::int32_t>(reader.U32());
        glyph.Width = reader.U32();
        glyph.Height = reader.U32();
        glyph.U0 = reader.F64();
        glyph.V0 = reader.F64();
        glyph.U1 = reader.F64();
        glyph.V1 = reader.F64();
    }
    error.clear();
    return true;
}

std::string WriteFontFile(const TFontPicture& picture, const TFontGlyphBlock& block, bool runLength)
{
    std::string out;
    const std::uint32_t bpp = picture.BytesPerPixel;
    if ((bpp != 3 && bpp != 4) || picture.Width == 0 || picture.Height == 0 || picture.Width > 0xFFFF ||
        picture.Height > 0xFFFF || picture.Pixels.size() != std::size_t{picture.Width} * picture.Height * bpp)
        return out;
    const std::uint8_t* signature = runLength ? RunLengthSignature : RawSignature;
    out.append(reinterpret_cast<const char*>(signature), 12);
    AppendLittleEndian16(out, static_cast<std::uint16_t>(picture.Width));
    AppendLittleEndian16(out, static_cast<std::uint16_t>(picture.Height));
    out.push_back(static_cast<char>(picture.BytesPerPixel * 8));
    // Descriptor: alpha bits, origin at the lower left.
    out.push_back(static_cast<char>(picture.BytesPerPixel == 4 ? 8 : 0));

    const std::size_t rowBytes = std::size_t{picture.Width} * bpp;
    for (std::uint32_t y = 0; y < picture.Height; ++y) {
        const std::uint8_t* row = picture.Pixels.data() + y * rowBytes;
        if (runLength)
            PutRunLengthRow(out, row, picture.Width, bpp);
        else
            for (std::uint32_t x = 0; x < picture.Width; ++x)
                PutPixel(out, row + x * bpp, bpp);
    }

    const std::uint64_t blockOffset = out.size();
    out += "FStd";
    AppendLittleEndian32(out, static_cast<std::uint32_t>(block.Glyphs.size()));
    AppendLittleEndian32(out, block.SpaceWidth);
    for (const TFontGlyph& glyph : block.Glyphs) {
        AppendLittleEndian16(out, glyph.Char);
        AppendLittleEndian32(out, static_cast<std::uint32_t>(glyph.XOffset));
        AppendLittleEndian32(out, static_cast<std::uint32_t>(glyph.XAdvance));
        AppendLittleEndian32(out, glyph.Width);
        AppendLittleEndian32(out, glyph.Height);
        PutF64(out, glyph.U0);
        PutF64(out, glyph.V0);
        PutF64(out, glyph.U1);
        PutF64(out, glyph.V1);
    }
    out += "FS";
    PutU64(out, blockOffset);
    return out;
}
