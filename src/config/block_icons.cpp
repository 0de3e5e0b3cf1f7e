#include "config/block_icons.h"

#include "scene/block_types.h"

#include <QPainter>

namespace
{
const int TerrainSize = 256;
const int Tile = 16;
} // namespace

QImage TileOfTerrain(const QImage& terrain, int x, int y)
{
    if (terrain.isNull() || x < 0 || y < 0 || x >= TerrainSize / Tile || y >= TerrainSize / Tile)
        return {};
    return terrain.copy(x * Tile, y * Tile, Tile, Tile);
}

QImage BlockIcon(const BlockTypeTable& types, const QImage& terrain, int type)
{
    QImage icon(Tile, Tile, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    if (type < 1 || type > BlockTypeCount)
        return icon;
    const TVector2i side = types[type].Sides[0];
    const QImage tile = side.X != -1 && side.Y != -1 ? TileOfTerrain(terrain, side.X, side.Y) : QImage();
    if (tile.isNull())
        return icon;
    icon.fill(QColor(128, 128, 128));
    QPainter painter(&icon);
    painter.drawImage(0, 0, tile);
    return icon;
}

std::vector<QIcon> FixedIcons()
{
    QImage blank(Tile, Tile, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    // The "Random" row: a die-like square with a question mark.
    QImage random(Tile, Tile, QImage::Format_ARGB32);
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
