#include "assets/menu_background.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/terrain_stitching.h"
#include "assets/texture_loading.h"
#include "assets/archive_stack.h"
#include "render/texture_registry.h"

#include <string>
#include <vector>

namespace lumbra::inline assets {

namespace
{

const std::string kTextureName = "Game menu background";

constexpr int kShownTile = 32; // the game shows its 16-pixel backdrop at twice its size
constexpr int kPictureSide = 256;
constexpr std::uint32_t kGameDarkening = 0x404040;

bool everyPixelOpaque(FIBITMAP* picture)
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

bool readArchived(const ArchiveStack& archives, const std::string& name, std::string& bytes)
{
    return archives.find(name).archiveIndex >= 0 && archives.readFile(name, bytes);
}

} // namespace

FIBITMAP* gameMenuBackground(const ArchiveStack* archives)
{
    if (!archives || !archives->mountedGame.modern)
        return nullptr;
    std::vector<std::string> names = {"assets/minecraft/textures/gui/options_background.png",
                                      "gui/background.png"};
    const PictureReader reader = [archives](const std::string& name, std::string& bytes) {
        return readArchived(*archives, name, bytes);
    };
    if (const std::optional<TileNameEra> era = detectBlockEra(reader))
        names.push_back(blockFolder(*era) + "dirt.png");
    std::string bytes;
    if (!reader(findGamePicture(archives, names), bytes))
        return nullptr;
    UniqueBitmap decoded(decodeImage(bytes));
    UniqueBitmap tile(firstFrame(decoded.get()));
    if (!tile)
        return nullptr;
    tile.reset(FreeImage_Rescale(tile.get(), kShownTile, kShownTile, FILTER_BOX));
    if (!tile)
        return nullptr;
    tintBitmap(tile.get(), kGameDarkening);
    UniqueBitmap picture(FreeImage_Allocate(kPictureSide, kPictureSide, 32, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                          FI_RGBA_BLUE_MASK));
    if (!picture)
        return nullptr;
    for (int y = 0; y < kPictureSide; y += kShownTile)
        for (int x = 0; x < kPictureSide; x += kShownTile)
            FreeImage_Paste(picture.get(), tile.get(), x, y, 256);
    // Without an alpha channel the frame knows it hides everything under it
    // and skips clearing the colour there.
    if (everyPixelOpaque(picture.get()))
        if (UniqueBitmap solid{FreeImage_ConvertTo24Bits(picture.get())})
            return solid.release();
    return picture.release();
}

Texture* loadGameMenuBackground(TextureRegistry& registry, const ArchiveStack* archives)
{
    if (!archives || !archives->mountedGame.modern)
        return nullptr;
    if (registry.find(kTextureName) >= 0)
        return registry.acquire(kTextureName, false);
    UniqueBitmap picture(gameMenuBackground(archives));
    if (!picture)
        return nullptr;
    return textureFromBitmap(registry, kTextureName, picture.get(), false, true, false);
}

} // namespace lumbra::inline assets
