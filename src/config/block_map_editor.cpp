/*
 * Shows the block map as a grid of large cells and lets the mouse change it. Press and move events
 * go through PaintBlockMapCell, which edits the shared map and asks for a repaint of that cell
 * alone. paintEvent reads the map again, so the widget keeps no copy of the cells. LastCell joins
 * one mouse event to the next: a press sets it and a drag continues from it.
 */
#include "config/block_map_editor.h"

#include "config/block_map.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace
{
constexpr int Tile = 16;
constexpr double checkerShade = 0.15;

// Moves one colour channel 15 % of the way to the target: 240 towards 0 gives 204, 40 towards 255
// gives 72.
int towards(int from, int to)
{
    return static_cast<int>(std::lround(from + (to - from) * checkerShade));
}
} // namespace

TBlockMapEditor::TBlockMapEditor(TBlockMap& map, QWidget* parent) : QWidget(parent), Map(map)
{
    setObjectName("BlockMapImage");
    setAccessibleName("Block Map");
    setToolTip("Left Click draws a block, Right Click erases.");
    setFixedSize(TBlockMap::Columns * CellSize, TBlockMap::Rows * CellSize);
    // Qt then skips erasing the background, so paintEvent has to cover the whole widget, which its
    // checkerboard picture does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBlockMapEditor::PaintBlockMapCell(int x, int y, bool draw)
{
    if (x < 0 || y < 0)
        return;
    const int column = x / CellSize;
    const int row = y / CellSize;
    if (column >= TBlockMap::Columns || row >= TBlockMap::Rows || Map.Cell(column, row) == draw)
        return;
    Map.SetCell(column, row, draw);
    update(column * CellSize, row * CellSize, CellSize, CellSize);
}

void TBlockMapEditor::paintEvent(QPaintEvent*)
{
    QImage picture(size(), QImage::Format_RGB32);
    const auto [first, second] = checkerColours(palette());
    PaintCheckerboard(picture, first, second);
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    for (int row = 0; row < TBlockMap::Rows; ++row)
        for (int column = 0; column < TBlockMap::Columns; ++column)
            if (Map.Cell(column, row))
                painter.fillRect(column * CellSize, row * CellSize, CellSize, CellSize, Qt::black);
}

void TBlockMapEditor::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A left press draws; any other button erases.
    PaintBlockMapCell(at.x(), at.y(), event->button() == Qt::LeftButton);
    LastCell = QPoint(at.x() / CellSize, at.y() / CellSize);
}

void TBlockMapEditor::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::MouseButtons held = event->buttons();
    if (!(held & (Qt::LeftButton | Qt::RightButton)))
        return;
    const QPoint at = event->position().toPoint();
    const QPoint cell(at.x() / CellSize, at.y() / CellSize);
    if (cell == LastCell)
        return;
    // A quick drag skips cells between two mouse positions: every cell on
    // the line from the last one is painted, so the stroke has no gaps.
    const bool draw = (held & Qt::LeftButton) != 0;
    // From (2, 1) to (6, 3) the step is (4, 2) and steps is 4, which paints (3, 2), (4, 2), (5, 3)
    // and (6, 3). steps is at least 1, as equal cells returned above, so the division holds.
    const QPoint step = cell - LastCell;
    const int steps = std::max(std::abs(step.x()), std::abs(step.y()));
    for (int i = 1; i <= steps; ++i) {
        const int column = LastCell.x() + static_cast<int>(std::lround(double(step.x()) * i / steps));
        const int row = LastCell.y() + static_cast<int>(std::lround(double(step.y()) * i / steps));
        // Back to pixels, as PaintBlockMapCell expects; it drops cells outside the grid.
        PaintBlockMapCell(column * CellSize, row * CellSize, draw);
    }
    LastCell = cell;
}

// Half a tile is 8 pixels, the size of a map cell, so each cell lies on one plain square.
void PaintCheckerboard(QImage& picture, const QColor& first, const QColor& second)
{
    QPainter painter(&picture);
    for (int y = 0; y < picture.height(); y += Tile)
        for (int x = 0; x < picture.width(); x += Tile) {
            painter.fillRect(x, y, Tile, Tile, first);
            painter.fillRect(x + Tile / 2, y, Tile / 2, Tile / 2, second);
            painter.fillRect(x, y + Tile / 2, Tile / 2, Tile / 2, second);
        }
}

std::pair<QColor, QColor> checkerColours(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    // A light window is darkened and a dark one lightened, so the second colour differs visibly
    // from either.
    const int target = window.value() > 127 ? 0 : 255;
    return {window, QColor(towards(window.red(), target), towards(window.green(), target),
                           towards(window.blue(), target))};
}
