#include "assets/menu_background.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/terrain_stitching.h"
#include "assets/texture_loading.h"
#include "assets/zip_file_system.h"
#include "render/texture_system.h"

#include <string>
#include <vector>

namespace
{

const std::string TextureName = "Game menu background";

constexpr int ShownTile = 32; // the game shows its 16-pixel backdrop at twice its size
constexpr int PictureSide = 256;
constexpr std::uint32_t GameDarkening = 0x404040;

bool EveryPixelOpaque(FIBITMAP* picture)
{
    const unsigned width = FreeImage_GetWidth(picture);
    for (unsigned y = 0; y < FreeImage_GetHeight(picture); ++y) {
        const BYTE* row = FreeImage_GetScanLine(picture, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x)
            if (row[4 * x + FI_RGBA_ALPHA] != 255)
                return false;
    }
    return true;
}

bool ReadArchived(const TMC_ZIPFileSystem& archives, const std::string& name, std::string& bytes)
{
    return archives.Find(name).ArchiveIndex >= 0 && archives.ReadFile(name, bytes);
}

} // namespace

FIBITMAP* GameMenuBackground(const TMC_ZIPFileSystem* archives)
{
    if (!archives || !archives->mountedGame.Modern)
        return nullptr;
    std::vector<std::string> names = {"assets/minecraft/textures/gui/options_background.png",
                                      "gui/background.png"};
    const TPictureReader readArchived = [archives](const std::string& name, std::string& bytes) {
        return ReadArchived(*archives, name, bytes);
    };
    if (const std::optional<TBlockEra> era = DetectBlockEra(readArchived))
        names.push_back(BlockFolder(*era) + "dirt.png");
    std::string bytes;
    if (!readArchived(FindGamePicture(archives, names), bytes))
        return nullptr;
    TBitmapPtr decoded(DecodeImage(bytes));
    TBitmapPtr tile(FirstFrame(decoded.get()));
    if (!tile)
        return nullptr;
    tile.reset(FreeImage_Rescale(tile.get(), ShownTile, ShownTile, FILTER_BOX));
    if (!tile)
        return nullptr;
    TintBitmap(tile.get(), GameDarkening);
    TBitmapPtr picture(FreeImage_Allocate(PictureSide, PictureSide, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                          FI_RGBA_BLUE_MASK));
    if (!picture)
        return nullptr;
    for (int y = 0; y < PictureSide; y += ShownTile)
        for (int x = 0; x < PictureSide; x += ShownTile)
            FreeImage_Paste(picture.get(), tile.get(), x, y, 256);
    // Without an alpha channel the frame knows it hides everything under it
    // and skips clearing the colour there.
    if (EveryPixelOpaque(picture.get()))
        if (TBitmapPtr solid{FreeImage_ConvertTo24Bits(picture.get())})
            return solid.release();
    return picture.release();
}

TOGL_Texture* LoadGameMenuBackground(TOGL_TextureSystem& registry, const TMC_ZIPFileSystem* archives)
{
    if (!archives || !archives->mountedGame.Modern)
        return nullptr;
    if (registry.Find(TextureName) >= 0)
        return registry.AddTexture(TextureName, false);
    TBitmapPtr picture(GameMenuBackground(archives));
    if (!picture)
        return nullptr;
    return TextureFromBitmap(registry, TextureName, picture.get(), false, true, false);
}
