/*
 * Cuts 16 x 16 tiles out of the terrain picture and turns them into list icons. blockIcon looks up
 * side 0 of a type and asks tileOfTerrain for the tile, staying plain white when none comes back.
 * fixedIcons needs no terrain and draws its two images itself.
 */
#include "config/block_icons.h"

#include "scene/block_types.h"

#include <QPainter>

namespace lumbra::inline config {

namespace
{
const int kTerrainSize = 256;
const int kTile = 16;
} // namespace

// x and y count tiles, not pixels: (3, 2) copies the square whose corner is pixel (48, 32), and 15
// is the last index either way.
QImage tileOfTerrain(const QImage& terrain, int x, int y)
{
    if (terrain.isNull() || x < 0 || y < 0 || x >= kTerrainSize / kTile || y >= kTerrainSize / kTile)
        return {};
    return terrain.copy(x * kTile, y * kTile, kTile, kTile);
}

QImage blockIcon(const BlockTypeTable& types, const QImage& terrain, int type)
{
    QImage icon(kTile, kTile, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    if (type < 1 || type > kBlockTypeCount)
        return icon;
    const Vector2i side = types[type].sides[0];
    const QImage tile = side.x != -1 && side.y != -1 ? tileOfTerrain(terrain, side.x, side.y) : QImage();
    if (tile.isNull())
        return icon;
    // Grey goes under the tile, so its transparent pixels show grey and not the white of a missing
    // tile.
    icon.fill(QColor(128, 128, 128));
    QPainter painter(&icon);
    painter.drawImage(0, 0, tile);
    return icon;
}

std::vector<QIcon> fixedIcons()
{
    QImage blank(kTile, kTile, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    // The "Random" row: a die-like square with a question mark.
    QImage random(kTile, kTile, QImage::Format_ARGB32);
    random.fill(QColor(90, 140, 200));
    QPainter painter(&random);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(random.rect(), Qt::AlignCenter, "?");
    painter.end();
    return {QIcon(QPixmap::fromImage(blank)), QIcon(QPixmap::fromImage(random))};
}

} // namespace lumbra::inline config
