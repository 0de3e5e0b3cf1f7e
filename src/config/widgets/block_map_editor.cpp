/*
 * Shows a BlockMap as enlarged cells and turns mouse strokes into changes of it. Press and move
 * events are converted from pixels to cells, and both end in paintBlockMapCell, which alone writes
 * to the map and asks for a repaint. m_lastCell links the events of a stroke, so a move can fill
 * in the cells since the previous one. paintEvent draws the map over a checkerboard coloured from
 * the palette.
 */
#include "config/widgets/block_map_editor.h"

#include "config/block_map.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace lumbra::inline config {

namespace
{
constexpr int kTile = 16;
constexpr double kCheckerShade = 0.15;

// Moves a colour component 15% of the way to the target: 240 toward 0 gives 240 - 36 = 204, and 40
// toward 255 gives 72.25, rounded to 72.
int towards(int from, int to)
{
    return static_cast<int>(std::lround(from + (to - from) * kCheckerShade));
}
} // namespace

BlockMapEditor::BlockMapEditor(BlockMap& map, QWidget* parent) : QWidget(parent), m_map(map)
{
    setObjectName("BlockMapImage");
    setAccessibleName("Block Map");
    setToolTip("Left Click draws a block, Right Click erases.");
    setFixedSize(BlockMap::kColumns * kCellSize, BlockMap::kRows * kCellSize);
    // Qt then leaves the background uncleared, which works because paintEvent covers the whole
    // widget with the checkerboard.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BlockMapEditor::paintBlockMapCell(int x, int y, bool draw)
{
    // Tested before dividing, since -3 / 8 is 0 and a point left of the map would count as column
    // 0.
    if (x < 0 || y < 0)
        return;
    const int column = x / kCellSize;
    const int row = y / kCellSize;
    if (column >= BlockMap::kColumns || row >= BlockMap::kRows || m_map.cell(column, row) == draw)
        return;
    m_map.setCell(column, row, draw);
    update(column * kCellSize, row * kCellSize, kCellSize, kCellSize);
}

void BlockMapEditor::paintEvent(QPaintEvent*)
{
    QImage picture(size(), QImage::Format_RGB32);
    const auto [first, second] = checkerColours(palette());
    paintCheckerboard(picture, first, second);
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
    for (int row = 0; row < BlockMap::kRows; ++row)
        for (int column = 0; column < BlockMap::kColumns; ++column)
            if (m_map.cell(column, row))
                painter.fillRect(column * kCellSize, row * kCellSize, kCellSize, kCellSize, Qt::black);
}

void BlockMapEditor::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // A left press draws; any other button erases.
    paintBlockMapCell(at.x(), at.y(), event->button() == Qt::LeftButton);
    m_lastCell = QPoint(at.x() / kCellSize, at.y() / kCellSize);
}

void BlockMapEditor::mouseMoveEvent(QMouseEvent* event)
{
    const Qt::MouseButtons held = event->buttons();
    if (!(held & (Qt::LeftButton | Qt::RightButton)))
        return;
    const QPoint at = event->position().toPoint();
    const QPoint cell(at.x() / kCellSize, at.y() / kCellSize);
    if (cell == m_lastCell)
        return;
    // A quick drag skips cells between two mouse positions: every cell on
    // the line from the last one is painted, so the stroke has no gaps.
    const bool draw = (held & Qt::LeftButton) != 0;
    // From cell (2, 1) to (6, 3) the step is (4, 2), so 4 cells are painted: (3, 2), (4, 2), (5,
    // 3) and (6, 3). The two cells differ, so steps is at least 1 and the division below is valid.
    const QPoint step = cell - m_lastCell;
    const int steps = std::max(std::abs(step.x()), std::abs(step.y()));
    for (int i = 1; i <= steps; ++i) {
        const int column = m_lastCell.x() + static_cast<int>(std::lround(double(step.x()) * i / steps));
        const int row = m_lastCell.y() + static_cast<int>(std::lround(double(step.y()) * i / steps));
        paintBlockMapCell(column * kCellSize, row * kCellSize, draw);
    }
    m_lastCell = cell;
}

void paintCheckerboard(QImage& picture, const QColor& first, const QColor& second)
{
    QPainter painter(&picture);
    for (int y = 0; y < picture.height(); y += kTile)
        for (int x = 0; x < picture.width(); x += kTile) {
            painter.fillRect(x, y, kTile, kTile, first);
            painter.fillRect(x + kTile / 2, y, kTile / 2, kTile / 2, second);
            painter.fillRect(x, y + kTile / 2, kTile / 2, kTile / 2, second);
        }
}

std::pair<QColor, QColor> checkerColours(const QPalette& palette)
{
    const QColor window = palette.color(QPalette::Window);
    // value() is the largest of red, green and blue, so one bright component is enough to count as
    // a light window.
    const int target = window.value() > 127 ? 0 : 255;
    return {window, QColor(towards(window.red(), target), towards(window.green(), target),
                           towards(window.blue(), target))};
}

} // namespace lumbra::inline config
