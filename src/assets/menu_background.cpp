/*
 * Builds the darkened, tiled menu backdrop from the mounted game's archives and shares it as a
 * texture. loadGameMenuBackground looks in the registry first, and only on a miss does
 * gameMenuBackground read, scale, tint and tile a picture. Both give null without archives or when
 * the mounted game is not modern, so callers must cope with having no backdrop.
 */
#include "assets/menu_background.h"

#include "assets/game_mount.h"
#include "assets/image_loading.h"
#include "assets/picture_conversion.h"
#include "assets/terrain_stitching.h"
#include "assets/texture_loading.h"
#include "assets/archive_stack.h"
#include "render/texture_registry.h"

#include <cstring>
#include <string>
#include <vector>

namespace lumbra::inline assets {

namespace
{

const std::string kTextureName = "Game menu background";

constexpr int kShownTile = 32; // the game shows its 16-pixel backdrop at twice its size
constexpr int kPictureSide = 256;
constexpr std::uint32_t kGameDarkening = 0x404040;

bool everyPixelOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

bool readArchived(const ArchiveStack& archives, const std::string& name, std::string& bytes)
{
    // A negative archiveIndex means no archive holds the name, and it fails here before readFile
    // is tried.
    return archives.find(name).archiveIndex >= 0 && archives.readFile(name, bytes);
}

} // namespace

QImage gameMenuBackground(const ArchiveStack* archives)
{
    if (!archives || !archives->mountedGame.modern)
        return {};
    std::vector<std::string> names = {"assets/minecraft/textures/gui/options_background.png",
                                      "gui/background.png"};
    const PictureReader reader = [archives](const std::string& name, std::string& bytes) {
        return readArchived(*archives, name, bytes);
    };
    if (const std::optional<TileNameEra> era = detectBlockEra(reader))
        names.push_back(blockFolder(*era) + "dirt.png");
    std::string bytes;
    if (!reader(findGamePicture(archives, names), bytes))
        return {};
    // Null passes through firstFrame and boxScaled unchanged, so the one check below covers all
    // three steps.
    QImage tile = boxScaled(firstFrame(decodeImage(bytes)), kShownTile, kShownTile);
    if (tile.isNull())
        return {};
    // Each channel is multiplied by 0x40 / 255: 200 becomes 200 * 64 / 255 = 50. Tinting before
    // tiling touches one tile instead of all 64 copies.
    tintPicture(tile, kGameDarkening);
    QImage picture(kPictureSide, kPictureSide, QImage::Format_ARGB32);
    if (picture.isNull())
        return {};
    // 256 is 8 * 32, so whole tiles fill the picture and no copy runs past a row's end.
    for (int y = 0; y < kPictureSide; y += kShownTile)
        for (int x = 0; x < kPictureSide; x += kShownTile)
            for (int row = 0; row < kShownTile; ++row)
                std::memcpy(picture.scanLine(y + row) + 4 * x, tile.constScanLine(row), 4 * kShownTile);
    // Without an alpha channel the frame knows it hides everything under it
    // and skips clearing the colour there.
    if (everyPixelOpaque(picture))
        return picture.convertToFormat(QImage::Format_RGB32);
    return picture;
}

Texture* loadGameMenuBackground(TextureRegistry& registry, const ArchiveStack* archives)
{
    if (!archives || !archives->mountedGame.modern)
        return nullptr;
    // Looked up before any archive is read, so later calls decode nothing.
    if (registry.find(kTextureName) >= 0)
        return registry.acquire(kTextureName, false);
    const QImage picture = gameMenuBackground(archives);
    if (picture.isNull())
        return nullptr;
    return textureFromPicture(registry, kTextureName, picture, false, true, false);
}

} // namespace lumbra::inline assets
