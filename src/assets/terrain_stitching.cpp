/*
 * Assembles one terrain picture of 16 x 16 tiles from separate block pictures, fetched through a
 * reader the caller supplies. detectBlockEra runs first, because its era decides the file names
 * and tints that stitchTerrain uses. Pictures pass through firstFrame on loading, which gives them
 * the ARGB32 format that tintPicture and drawOver require; those two do nothing on other formats
 * or on null pictures, so missing tiles need no special case.
 */
#include "assets/terrain_stitching.h"

#include "assets/image_loading.h"
#include "assets/picture_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lumbra::inline assets {

namespace
{

QImage readPicture(const PictureReader& read, const std::string& name)
{
    std::string bytes;
    if (!read(name, bytes))
        return {};
    return firstFrame(decodeImage(bytes));
}

} // namespace

std::optional<TileNameEra> detectBlockEra(const PictureReader& read)
{
    // The first era with a hit wins, so the order matters when archives hold names from several.
    // Either probe is enough, which still recognises a pack that has just one of them.
    for (TileNameEra era : {TileNameEra::Block, TileNameEra::Blocks, TileNameEra::Flat})
        for (const char* probe : {"dirt.png", "stone.png"}) {
            std::string bytes;
            if (read(blockFolder(era) + probe, bytes))
                return era;
        }
    return std::nullopt;
}

QImage firstFrame(const QImage& picture)
{
    if (picture.isNull())
        return {};
    const QImage converted = picture.convertToFormat(QImage::Format_ARGB32);
    if (converted.isNull())
        return {};
    const int width = converted.width();
    // A 16 x 512 strip is cut to its top 16 x 16; a picture wider than tall stays whole.
    if (converted.height() <= width)
        return converted;
    // Frames run down the picture, the first at the top.
    return converted.copy(0, 0, width, width);
}

void tintPicture(QImage& picture, std::uint32_t rgb)
{
    // White would multiply each channel by 255 / 255 and change nothing, so the work is skipped.
    if (picture.format() != QImage::Format_ARGB32 || rgb == 0xFFFFFF)
        return;
    const unsigned red = (rgb >> 16) & 0xFF, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = row[x];
            // Products are rounded down and alpha is kept: grey 128 tinted with 0xADF069 becomes
            // (86, 120, 52).
            row[x] = qRgba(static_cast<int>(qRed(p) * red / 255), static_cast<int>(qGreen(p) * green / 255),
                           static_cast<int>(qBlue(p) * blue / 255), qAlpha(p));
        }
    }
}

void drawOver(QImage& base, const QImage& overlay)
{
    if (base.format() != QImage::Format_ARGB32 || overlay.format() != QImage::Format_ARGB32)
        return;
    const int width = std::min(base.width(), overlay.width());
    const int height = std::min(base.height(), overlay.height());
    // Rows matched from the top, as the pictures are drawn.
    for (int y = 0; y < height; ++y) {
        auto* to = reinterpret_cast<QRgb*>(base.scanLine(y));
        const auto* from = reinterpret_cast<const QRgb*>(overlay.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned a = static_cast<unsigned>(qAlpha(from[x]));
            // Weights the overlay by its alpha: with a = 128, 200 over 100 gives (25600 + 12700) /
            // 255 = 150. An opaque base stays opaque.
            auto mix = [a](int over, int under) {
                return static_cast<int>((static_cast<unsigned>(over) * a + static_cast<unsigned>(under) * (255 - a)) /
                                        255);
            };
            to[x] = qRgba(mix(qRed(from[x]), qRed(to[x])), mix(qGreen(from[x]), qGreen(to[x])),
                          mix(qBlue(from[x]), qBlue(to[x])),
                          static_cast<int>(a + static_cast<unsigned>(qAlpha(to[x])) * (255 - a) / 255));
        }
    }
}

QImage stitchTerrain(TileNameEra era, const PictureReader& read)
{
    std::array<QImage, 256> tiles;
    int tileSize = 0;
    // The first name that yields a picture fills the tile; the rest are alternatives. Frames are
    // already cut, so the width serves as the tile size.
    for (const TileSource& entry : blockTiles())
        for (const std::string& name : blockPictureNames(entry, era))
            if (QImage picture = readPicture(read, name); !picture.isNull()) {
                tileSize = std::max(tileSize, picture.width());
                tiles[static_cast<std::size_t>(entry.tile)] = std::move(picture);
                break;
            }
    if (tileSize == 0)
        return {};
    // A pack's tile size rules; the pictures it lacks grow to it. Beyond the
    // cap the terrain would take hundreds of megabytes, only to be shrunk
    // to the atlas's 16-pixel tiles.
    tileSize = std::min(tileSize, static_cast<int>(kMaxStitchedTileSize));
    // Sizes must agree before drawOver, which matches pixels one to one: a smaller overlay would
    // cover only the top-left part.
    for (QImage& tile : tiles)
        if (!tile.isNull() && (tile.width() != tileSize || tile.height() != tileSize))
            tile = boxScaled(tile, tileSize, tileSize);
    // Tints come before overlays, so that a base's tint does not also colour the overlay laid on
    // it. Each entry tints its tile, so a tile listed twice would be tinted twice.
    for (const TileSource& entry : blockTiles())
        tintPicture(tiles[static_cast<std::size_t>(entry.tile)], tintColour(entry.tint, era));
    for (const TileSource& entry : blockTiles())
        if (entry.overlayTile >= 0)
            drawOver(tiles[static_cast<std::size_t>(entry.tile)],
                     tiles[static_cast<std::size_t>(entry.overlayTile)]);
    QImage terrain(16 * tileSize, 16 * tileSize, QImage::Format_ARGB32);
    if (terrain.isNull())
        return {};
    terrain.fill(Qt::transparent);
    for (std::size_t tile = 0; tile < tiles.size(); ++tile)
        if (!tiles[tile].isNull()) {
            // Tile 20 is column 4, row 1; with 32-pixel tiles that is left = 128, top = 32.
            const int left = static_cast<int>(tile % 16) * tileSize, top = static_cast<int>(tile / 16) * tileSize;
            for (int y = 0; y < tileSize; ++y)
                std::memcpy(terrain.scanLine(top + y) + 4 * left, tiles[tile].constScanLine(y),
                            std::size_t(tileSize) * 4);
        }
    return terrain;
}

} // namespace lumbra::inline assets
