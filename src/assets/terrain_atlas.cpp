#include "assets/terrain_atlas.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/stitched_terrain.h"
#include "assets/terrain_stitching.h"
#include "assets/texture_loading.h"
#include "diag/error_log.h"

#include <QPainter>
#include <cstring>

namespace lumbra::inline assets {

namespace
{

// Pixel (x, y) of a 32-bit bitmap with y counted from the top row.
BYTE* pixelFromTop(FIBITMAP* bitmap, int x, int y)
{
    int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    return FreeImage_GetScanLine(bitmap, height - 1 - y) + 4 * x;
}

void copyPixel(FIBITMAP* to, int toX, int toY, FIBITMAP* from, int fromX, int fromY)
{
    std::memcpy(pixelFromTop(to, toX, toY), pixelFromTop(from, fromX, fromY), 4);
}

void copyTile(FIBITMAP* atlas, FIBITMAP* terrain, int c, int r)
{
    for (int k = 0; k < kTerrainTile; ++k)
        for (int m = 0; m < kTerrainTile; ++m)
            copyPixel(atlas, kAtlasCell * c + kAtlasBorder + m, kAtlasCell * r + kAtlasBorder + k, terrain,
                      kTerrainTile * c + m, kTerrainTile * r + k);
}

void extendTileEdges(FIBITMAP* atlas, FIBITMAP* terrain, int c, int r)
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

FIBITMAP* normaliseTerrain(FIBITMAP* bitmap)
{
    if (!bitmap)
        return nullptr;
    UniqueBitmap result(FreeImage_ConvertTo32Bits(bitmap));
    if (!result) {
        // Types FreeImage cannot take to 32 bits directly (floats, 32-bit ints).
        UniqueBitmap standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
        if (standard)
            result.reset(FreeImage_ConvertTo32Bits(standard.get()));
    }
    if (!result)
        return nullptr;
    auto width = [&result] { return static_cast<int>(FreeImage_GetWidth(result.get())); };
    auto height = [&result] { return static_cast<int>(FreeImage_GetHeight(result.get())); };
    auto rescale = [&result] {
        result.reset(FreeImage_Rescale(result.get(), kTerrainSize, kTerrainSize, FILTER_BOX));
        return result != nullptr;
    };
    if ((width() > kTerrainSize || height() > kTerrainSize) && !rescale())
        return nullptr;
    if ((width() < kTerrainSize || height() < kTerrainSize) && !rescale())
        return nullptr;
    if (width() != kTerrainSize || height() != kTerrainSize || FreeImage_GetBPP(result.get()) != 32)
        return nullptr;
    return result.release();
}

FIBITMAP* buildTerrainAtlas(FIBITMAP* normalised)
{
    if (!normalised || FreeImage_GetImageType(normalised) != FIT_BITMAP ||
        FreeImage_GetBPP(normalised) != 32 || FreeImage_GetWidth(normalised) != kTerrainSize ||
        FreeImage_GetHeight(normalised) != kTerrainSize)
        return nullptr;
    // FreeImage_Allocate clears the pixels: black with alpha 0 where no tile or strip goes.
    FIBITMAP* atlas =
        FreeImage_Allocate(kAtlasSize, kAtlasSize, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!atlas)
        return nullptr;
    for (int y = 0; y < kAtlasSize; ++y)
        std::memset(FreeImage_GetScanLine(atlas, y), 0, FreeImage_GetPitch(atlas));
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
    UniqueBitmap bitmap(name == "terrain.png" ? loadTerrainPicture(archives, &colours)
                                              : loadGameImage(archives, name));
    UniqueBitmap normalised(normaliseTerrain(bitmap.get()));
    UniqueBitmap atlas(buildTerrainAtlas(normalised.get()));
    if (!atlas) {
        reportProblem("Unable to AddGapsToAtlas: <" + name + ">", false);
        return TerrainColours::FixedGreen;
    }
    textureFromBitmap(registry, makeRelativePath(kDataImagesFolder + name), atlas.get(), false, mipmaps, true);
    return colours;
}

QImage bitmapToQImage(FIBITMAP* bitmap)
{
    if (!bitmap)
        return {};
    UniqueBitmap converted;
    if (FreeImage_GetImageType(bitmap) != FIT_BITMAP || FreeImage_GetBPP(bitmap) != 32) {
        converted.reset(FreeImage_ConvertTo32Bits(bitmap));
        if (!converted)
            return {};
        bitmap = converted.get();
    }
    int width = static_cast<int>(FreeImage_GetWidth(bitmap));
    int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    // FreeImage keeps blue, green, red, alpha in memory, as ARGB32 does on
    // little-endian machines; only the row order differs.
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), FreeImage_GetScanLine(bitmap, height - 1 - y), std::size_t(width) * 4);
    return image;
}

QImage loadTerrainPreview(const ArchiveStack* archives)
{
    TerrainColours colours = TerrainColours::FixedGreen;
    UniqueBitmap bitmap(loadTerrainPicture(archives, &colours));
    UniqueBitmap normalised(normaliseTerrain(bitmap.get()));
    if (normalised && colours == TerrainColours::FixedGreen)
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                if (takesFixedGreen(column, row)) {
                    // The tile as the saver draws it on a block's top.
                    UniqueBitmap tile(FreeImage_Copy(normalised.get(), kTerrainTile * column, kTerrainTile * row,
                                                     kTerrainTile * (column + 1), kTerrainTile * (row + 1)));
                    tintBitmap(tile.get(), kFixedGreen);
                    if (tile)
                        FreeImage_Paste(normalised.get(), tile.get(), kTerrainTile * column, kTerrainTile * row, 256);
                }
    return bitmapToQImage(normalised.get());
}

bool showGameImage(const ArchiveStack* archives, QImage& image, const std::string& name, Vector2i tile,
                   std::int32_t width, std::int32_t height, QImage& terrainPicture)
{
    QImage picture;
    if (name == "terrain.png") {
        if (terrainPicture.isNull())
            terrainPicture = loadTerrainPreview(archives);
        picture = terrainPicture;
    } else {
        UniqueBitmap bitmap(loadGameImage(archives, name));
        picture = bitmapToQImage(bitmap.get());
    }
    if (picture.isNull() || width < 0 || height < 0)
        return false;
    if (width != 0 && height != 0) {
        // The picture drawn onto itself shifted by the tile's offset, then cut.
        QImage shifted(picture.size(), QImage::Format_ARGB32);
        shifted.fill(Qt::transparent);
        {
            QPainter painter(&shifted);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(-16 * tile.x, -16 * tile.y), picture);
        }
        picture = shifted.copy(0, 0, width, height);
    }
    image = picture;
    return true;
}

} // namespace lumbra::inline assets
