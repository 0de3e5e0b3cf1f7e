#include "assets/terrain_atlas.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/stitched_terrain.h"
#include "assets/texture_loading.h"
#include "diag/error_log.h"

#include <QPainter>
#include <cstring>

namespace
{

// Pixel (x, y) of a 32-bit bitmap with y counted from the top row.
BYTE* PixelFromTop(FIBITMAP* bitmap, int x, int y)
{
    int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    return FreeImage_GetScanLine(bitmap, height - 1 - y) + 4 * x;
}

void CopyPixel(FIBITMAP* to, int toX, int toY, FIBITMAP* from, int fromX, int fromY)
{
    std::memcpy(PixelFromTop(to, toX, toY), PixelFromTop(from, fromX, fromY), 4);
}

void CopyTile(FIBITMAP* atlas, FIBITMAP* terrain, int c, int r)
{
    for (int k = 0; k < TerrainTile; ++k)
        for (int m = 0; m < TerrainTile; ++m)
            CopyPixel(atlas, AtlasCell * c + AtlasBorder + m, AtlasCell * r + AtlasBorder + k, terrain,
                      TerrainTile * c + m, TerrainTile * r + k);
}

void ExtendTileEdges(FIBITMAP* atlas, FIBITMAP* terrain, int c, int r)
{
    int cellX = AtlasCell * c, cellY = AtlasCell * r;
    int tileX = TerrainTile * c, tileY = TerrainTile * r;
    for (int k = 0; k < AtlasBorder; ++k) {
        int d = k + 1;
        for (int m = 0; m < TerrainTile; ++m) {
            CopyPixel(atlas, cellX + AtlasBorder + m, cellY + AtlasBorder - d, terrain, tileX + m, tileY);
            CopyPixel(atlas, cellX + AtlasBorder + m, cellY + AtlasBorder + TerrainTile + k, terrain,
                      tileX + m, tileY + TerrainTile - 1);
        }
        for (int y = 0; y < TerrainTile; ++y) {
            CopyPixel(atlas, cellX + AtlasBorder - d, cellY + AtlasBorder + y, terrain, tileX, tileY + y);
            CopyPixel(atlas, cellX + AtlasBorder + TerrainTile + k, cellY + AtlasBorder + y, terrain,
                      tileX + TerrainTile - 1, tileY + y);
        }
    }
}

} // namespace

FIBITMAP* NormaliseTerrain(FIBITMAP* bitmap)
{
    if (!bitmap)
        return nullptr;
    TBitmapPtr result(FreeImage_ConvertTo32Bits(bitmap));
    if (!result) {
        // Types FreeImage cannot take to 32 bits directly (floats, 32-bit ints).
        TBitmapPtr standard(FreeImage_ConvertToStandardType(bitmap, TRUE));
        if (standard)
            result.reset(FreeImage_ConvertTo32Bits(standard.get()));
    }
    if (!result)
        return nullptr;
    auto width = [&result] { return static_cast<int>(FreeImage_GetWidth(result.get())); };
    auto height = [&result] { return static_cast<int>(FreeImage_GetHeight(result.get())); };
    auto rescale = [&result] {
        result.reset(FreeImage_Rescale(result.get(), TerrainSize, TerrainSize, FILTER_BOX));
        return result != nullptr;
    };
    if ((width() > TerrainSize || height() > TerrainSize) && !rescale())
        return nullptr;
    if ((width() < TerrainSize || height() < TerrainSize) && !rescale())
        return nullptr;
    if (width() != TerrainSize || height() != TerrainSize || FreeImage_GetBPP(result.get()) != 32)
        return nullptr;
    return result.release();
}

FIBITMAP* BuildTerrainAtlas(FIBITMAP* normalised)
{
    if (!normalised || FreeImage_GetImageType(normalised) != FIT_BITMAP ||
        FreeImage_GetBPP(normalised) != 32 || FreeImage_GetWidth(normalised) != TerrainSize ||
        FreeImage_GetHeight(normalised) != TerrainSize)
        return nullptr;
    // FreeImage_Allocate clears the pixels: black with alpha 0 where no tile or strip goes.
    FIBITMAP* atlas =
        FreeImage_Allocate(AtlasSize, AtlasSize, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK);
    if (!atlas)
        return nullptr;
    for (int y = 0; y < AtlasSize; ++y)
        std::memset(FreeImage_GetScanLine(atlas, y), 0, FreeImage_GetPitch(atlas));
    for (int c = 0; c < 16; ++c)
        for (int r = 0; r < 16; ++r) {
            CopyTile(atlas, normalised, c, r);
            ExtendTileEdges(atlas, normalised, c, r);
        }
    return atlas;
}

void AddGapsToAtlas(TOGL_TextureSystem& registry, const TMC_ZIPFileSystem* archives, const std::string& name,
                    bool mipmaps)
{
    TBitmapPtr bitmap(name == "terrain.png" ? LoadTerrainPicture(archives) : LoadGameImage(archives, name));
    TBitmapPtr normalised(NormaliseTerrain(bitmap.get()));
    TBitmapPtr atlas(BuildTerrainAtlas(normalised.get()));
    if (!atlas) {
        AddToErrorLog("Unable to AddGapsToAtlas: <" + name + ">", false);
        return;
    }
    TextureFromBitmap(registry, MakeRelativePath(DataImagesFolder + name), atlas.get(), false, mipmaps, true);
}

QImage BitmapToQImage(FIBITMAP* bitmap)
{
    if (!bitmap)
        return {};
    TBitmapPtr converted;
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

QImage LoadTerrainPreview(const TMC_ZIPFileSystem* archives)
{
    TBitmapPtr bitmap(LoadTerrainPicture(archives));
    TBitmapPtr normalised(NormaliseTerrain(bitmap.get()));
    return BitmapToQImage(normalised.get());
}

bool ShowGameImage(const TMC_ZIPFileSystem* archives, QImage& image, const std::string& name, TVector2i tile,
                   std::int32_t width, std::int32_t height, QImage& terrainPicture)
{
    QImage picture;
    if (name == "terrain.png") {
        if (terrainPicture.isNull())
            terrainPicture = LoadTerrainPreview(archives);
        picture = terrainPicture;
    } else {
        TBitmapPtr bitmap(LoadGameImage(archives, name));
        picture = BitmapToQImage(bitmap.get());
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
            painter.drawImage(QPoint(-16 * tile.X, -16 * tile.Y), picture);
        }
        picture = shifted.copy(0, 0, width, height);
    }
    image = picture;
    return true;
}
