/*
 * Turns a terrain picture into the padded atlas texture and into pictures for previews. Both
 * routes go through normaliseTerrain first, because the pixel copying relies on a 256 x 256 ARGB32
 * picture. addGapsToAtlas leaves the fixed green out of the pixels and returns where the colours
 * come from, while loadTerrainPreview paints the green in. showGameImage serves terrain from a
 * picture its caller keeps between calls.
 */
#include "assets/terrain_atlas.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/picture_conversion.h"
#include "assets/stitched_terrain.h"
#include "assets/terrain_stitching.h"
#include "assets/texture_loading.h"
#include "diag/error_log.h"

#include <QPainter>
#include <cstring>

namespace lumbra::inline assets {

namespace
{

// The casts read 32-bit pixels and the coordinates are not checked, so callers must pass ARGB32
// pictures and stay inside them.
void copyPixel(QImage& to, int toX, int toY, const QImage& from, int fromX, int fromY)
{
    reinterpret_cast<QRgb*>(to.scanLine(toY))[toX] = reinterpret_cast<const QRgb*>(from.constScanLine(fromY))[fromX];
}

// The tile lands 8 pixels inside its cell: for c = 2, columns 32 to 47 of the terrain go to
// columns 72 to 87 of the atlas.
void copyTile(QImage& atlas, const QImage& terrain, int c, int r)
{
    for (int k = 0; k < kTerrainTile; ++k)
        for (int m = 0; m < kTerrainTile; ++m)
            copyPixel(atlas, kAtlasCell * c + kAtlasBorder + m, kAtlasCell * r + kAtlasBorder + k, terrain,
                      kTerrainTile * c + m, kTerrainTile * r + k);
}

// Repeats the tile's outer rows and columns 8 times outwards. On the top and left, d runs from 1
// to 8 and fills cell positions 7 down to 0; on the bottom and right, k runs from 0 to 7 and fills
// 24 to 31. The 8 x 8 corners of the cell are not written and keep the atlas's transparent fill.
void extendTileEdges(QImage& atlas, const QImage& terrain, int c, int r)
{
    int cellX = kAtlasCell * c, cellY = kAtlasCell * r;
    int tileX = kTerrainTile * c, tileY = kTerrainTile * r;
    for (int k = 0; k < kAtlasBorder; ++k) {
        int d = k + 1;
        for (int m = 0; m < kTerrainTile; ++m) {
            copyPixel(atlas, cellX + kAtlasBorder + m, cellY + kAtlasBorder - d, terrain, tileX + m, tileY);
            copyPixel(atlas, cellX + kAtlasBorder + m, cellY + kAtlasBorder + kTerrainTile + k, terrain,
                      tileX + m, tileY + kTerrainTile - 1);
        }
        for (int y = 0; y < kTerrainTile; ++y) {
            copyPixel(atlas, cellX + kAtlasBorder - d, cellY + kAtlasBorder + y, terrain, tileX, tileY + y);
            copyPixel(atlas, cellX + kAtlasBorder + kTerrainTile + k, cellY + kAtlasBorder + y, terrain,
                      tileX + kTerrainTile - 1, tileY + y);
        }
    }
}

} // namespace

QImage normaliseTerrain(const QImage& picture)
{
    if (picture.isNull())
        return {};
    // Converted before scaling, since boxScaled returns the format it receives.
    const QImage converted = picture.convertToFormat(QImage::Format_ARGB32);
    QImage result = boxScaled(converted, kTerrainSize, kTerrainSize);
    if (result.width() != kTerrainSize || result.height() != kTerrainSize ||
        result.format() != QImage::Format_ARGB32)
        return {};
    return result;
}

QImage buildTerrainAtlas(const QImage& normalised)
{
    // A null picture has no ARGB32 format and is turned away here too, so callers can pass on
    // normaliseTerrain's result unchecked.
    if (normalised.format() != QImage::Format_ARGB32 || normalised.width() != kTerrainSize ||
        normalised.height() != kTerrainSize)
        return {};
    QImage atlas(kAtlasSize, kAtlasSize, QImage::Format_ARGB32);
    if (atlas.isNull())
        return {};
    // Black with alpha 0 where no tile or strip goes.
    atlas.fill(Qt::transparent);
    for (int c = 0; c < 16; ++c)
        for (int r = 0; r < 16; ++r) {
            copyTile(atlas, normalised, c, r);
            extendTileEdges(atlas, normalised, c, r);
        }
    return atlas;
}

TerrainColours addGapsToAtlas(TextureRegistry& registry, const ArchiveStack* archives, const std::string& name,
                              bool mipmaps)
{
    TerrainColours colours = TerrainColours::FixedGreen;
    const QImage picture =
        name == "terrain.png" ? loadTerrainPicture(archives, &colours) : loadGameImage(archives, name);
    // Null runs through both calls, so the check below covers loading, normalising and building
    // alike.
    const QImage atlas = buildTerrainAtlas(normaliseTerrain(picture));
    if (atlas.isNull()) {
        reportProblem("Unable to AddGapsToAtlas: <" + name + ">", false);
        // Returned even when loadTerrainPicture had set InPicture, since no atlas was registered.
        return TerrainColours::FixedGreen;
    }
    textureFromPicture(registry, makeRelativePath(kDataImagesFolder + name), atlas, false, mipmaps, true);
    return colours;
}

QImage loadTerrainPreview(const ArchiveStack* archives)
{
    TerrainColours colours = TerrainColours::FixedGreen;
    QImage normalised = normaliseTerrain(loadTerrainPicture(archives, &colours));
    // A picture that carries its colours is finished here; tinting it again would multiply its
    // greens twice.
    if (normalised.isNull() || colours != TerrainColours::FixedGreen)
        return normalised;
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            if (takesFixedGreen(column, row)) {
                // The tile as the saver draws it on a block's top.
                const QRect area(kTerrainTile * column, kTerrainTile * row, kTerrainTile, kTerrainTile);
                // tintPicture colours a whole picture, so the tile is tinted as a separate copy
                // and its rows are written back. Column 4 starts at x = 64, which is byte 256 of a
                // row.
                QImage tile = normalised.copy(area);
                tintPicture(tile, kFixedGreen);
                for (int y = 0; y < kTerrainTile; ++y)
                    std::memcpy(normalised.scanLine(area.y() + y) + std::size_t(area.x()) * 4, tile.constScanLine(y),
                                std::size_t(kTerrainTile) * 4);
            }
    return normalised;
}

bool showGameImage(const ArchiveStack* archives, QImage& image, const std::string& name, Vector2i tile,
                   std::int32_t width, std::int32_t height, QImage& terrainPicture)
{
    QImage picture;
    if (name == "terrain.png") {
        // Filled once and reused by later calls with the same picture. If loading fails it stays
        // null, and the next call tries again.
        if (terrainPicture.isNull())
            terrainPicture = loadTerrainPreview(archives);
        picture = terrainPicture;
    } else {
        const QImage loaded = loadGameImage(archives, name);
        if (!loaded.isNull())
            picture = loaded.convertToFormat(QImage::Format_ARGB32);
    }
    // Checked before image is assigned, which keeps it unchanged on failure. A zero width or
    // height passes and means the whole picture.
    if (picture.isNull() || width < 0 || height < 0)
        return false;
    if (width != 0 && height != 0) {
        // The picture drawn onto itself shifted by the tile's offset, then cut.
        QImage shifted(picture.size(), QImage::Format_ARGB32);
        // The shift uncovers pixels at the right and bottom, which must be transparent rather than
        // uninitialised.
        shifted.fill(Qt::transparent);
        {
            QPainter painter(&shifted);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            // Tile (2, 1) moves the picture by (-32, -16), bringing that tile's corner to (0, 0).
            painter.drawImage(QPoint(-16 * tile.x, -16 * tile.y), picture);
        }
        picture = shifted.copy(0, 0, width, height);
    }
    image = picture;
    return true;
}

} // namespace lumbra::inline assets
