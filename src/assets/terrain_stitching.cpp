#include "assets/terrain_stitching.h"

#include "assets/image_loading.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumbra::inline assets {

namespace
{

BYTE* pixel(FIBITMAP* bitmap, unsigned x, unsigned y)
{
    return FreeImage_GetScanLine(bitmap, static_cast<int>(y)) + 4 * x;
}

// A clear 32-bit bitmap.
FIBITMAP* newBitmap(unsigned width, unsigned height)
{
    FIBITMAP* bitmap = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32,
                                          FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (bitmap)
        for (unsigned y = 0; y < height; ++y)
            std::memset(FreeImage_GetScanLine(bitmap, static_cast<int>(y)), 0, FreeImage_GetPitch(bitmap));
    return bitmap;
}

FIBITMAP* readPicture(const PictureReader& read, const std::string& name)
{
    std::string bytes;
    if (!read(name, bytes))
        return nullptr;
    UniqueBitmap decoded(decodeImage(bytes));
    return firstFrame(decoded.get());
}

} // namespace

std::optional<TileNameEra> detectBlockEra(const PictureReader& read)
{
    for (TileNameEra era : {TileNameEra::Block, TileNameEra::Blocks, TileNameEra::Flat})
        for (const char* probe : {"dirt.png", "stone.png"}) {
            std::string bytes;
            if (read(blockFolder(era) + probe, bytes))
                return era;
        }
    return std::nullopt;
}

FIBITMAP* firstFrame(FIBITMAP* picture)
{
    if (!picture)
        return nullptr;
    UniqueBitmap converted(FreeImage_ConvertTo32Bits(picture));
    if (!converted)
        return nullptr;
    const unsigned width = FreeImage_GetWidth(converted.get());
    const unsigned height = FreeImage_GetHeight(converted.get());
    if (height <= width)
        return converted.release();
    // Frames run down the picture; FreeImage counts rows from the bottom, but
    // FreeImage_Copy takes its rectangle from the top.
    return FreeImage_Copy(converted.get(), 0, 0, static_cast<int>(width), static_cast<int>(width));
}

void tintBitmap(FIBITMAP* bitmap, std::uint32_t rgb)
{
    if (!bitmap || rgb == 0xFFFFFF || FreeImage_GetBPP(bitmap) != 32)
        return;
    const unsigned red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    for (unsigned y = 0; y < FreeImage_GetHeight(bitmap); ++y)
        for (unsigned x = 0; x < FreeImage_GetWidth(bitmap); ++x) {
            BYTE* p = pixel(bitmap, x, y);
            p[FI_RGBA_RED] = static_cast<BYTE>(p[FI_RGBA_RED] * red / 255);
            p[FI_RGBA_GREEN] = static_cast<BYTE>(p[FI_RGBA_GREEN] * green / 255);
            p[FI_RGBA_BLUE] = static_cast<BYTE>(p[FI_RGBA_BLUE] * blue / 255);
        }
}

void drawOver(FIBITMAP* base, FIBITMAP* overlay)
{
    if (!base || !overlay || FreeImage_GetBPP(base) != 32 || FreeImage_GetBPP(overlay) != 32)
        return;
    const unsigned width = std::min(FreeImage_GetWidth(base), FreeImage_GetWidth(overlay));
    const unsigned height = std::min(FreeImage_GetHeight(base), FreeImage_GetHeight(overlay));
    const unsigned baseHeight = FreeImage_GetHeight(base), overlayHeight = FreeImage_GetHeight(overlay);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            // Rows matched from the top, as the pictures are drawn.
            BYTE* to = pixel(base, x, baseHeight - 1 - y);
            const BYTE* from = pixel(overlay, x, overlayHeight - 1 - y);
            const unsigned a = from[FI_RGBA_ALPHA];
            for (int c : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE})
                to[c] = static_cast<BYTE>((from[c] * a + to[c] * (255 - a)) / 255);
            to[FI_RGBA_ALPHA] = static_cast<BYTE>(a + to[FI_RGBA_ALPHA] * (255 - a) / 255);
        }
}

FIBITMAP* stitchTerrain(TileNameEra era, const PictureReader& read)
{
    std::array<UniqueBitmap, 256> tiles;
    unsigned tileSize = 0;
    for (const TileSource& entry : blockTiles())
        for (const std::string& name : blockPictureNames(entry, era))
            if (FIBITMAP* picture = readPicture(read, name)) {
                tiles[static_cast<std::size_t>(entry.tile)].reset(picture);
                tileSize = std::max(tileSize, FreeImage_GetWidth(picture));
                break;
            }
    if (tileSize == 0)
        return nullptr;
    // A pack's tile size rules; the pictures it lacks grow to it. Beyond the
    // cap the terrain would take hundreds of megabytes, only to be shrunk
    // to the atlas's 16-pixel tiles.
    tileSize = std::min(tileSize, kMaxStitchedTileSize);
    for (UniqueBitmap& tile : tiles)
        if (tile &&
            (FreeImage_GetWidth(tile.get()) != tileSize || FreeImage_GetHeight(tile.get()) != tileSize)) {
            tile.reset(FreeImage_Rescale(tile.get(), static_cast<int>(tileSize), static_cast<int>(tileSize),
                                         FILTER_BOX));
        }
    for (const TileSource& entry : blockTiles())
        tintBitmap(tiles[static_cast<std::size_t>(entry.tile)].get(), tintColour(entry.tint, era));
    for (const TileSource& entry : blockTiles())
        if (entry.overlayTile >= 0)
            drawOver(tiles[static_cast<std::size_t>(entry.tile)].get(),
                     tiles[static_cast<std::size_t>(entry.overlayTile)].get());

    UniqueBitmap terrain(newBitmap(16 * tileSize, 16 * tileSize));
    if (!terrain)
        return nullptr;
    for (std::size_t tile = 0; tile < tiles.size(); ++tile)
        if (tiles[tile]) {
            const int column = static_cast<int>(tile % 16), row = static_cast<int>(tile / 16);
            FreeImage_Paste(terrain.get(), tiles[tile].get(), column * static_cast<int>(tileSize),
                            row * static_cast<int>(tileSize), 256);
        }
    return terrain.release();
}

} // namespace lumbra::inline assets
