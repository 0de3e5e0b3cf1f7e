#pragma once
#include <QPoint>
#include <QWidget>

#include <utility>

namespace lumbra::inline config {

class BlockMap;

// The logo's block map drawn enlarged, 8 × 8 pixels a cell (432 × 80), over
// a checker pattern: the left button draws blocks and the right one erases,
// both while dragging. It edits the BlockMap it is given.
class BlockMapEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCellSize = 8;

    explicit BlockMapEditor(BlockMap& map, QWidget* parent = nullptr);

    // Sets (draw) or clears the cell under the point (x, y) of the picture.
    // Nothing happens when the cell already is so, or the point is outside.
    void paintBlockMapCell(int x, int y, bool draw);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    BlockMap& m_map;
    // The cell the last press or move painted.
    QPoint m_lastCell{-1, -1};
};

// The checker pattern behind the map: 16 × 16 tiles of the first colour
// whose upper right and lower left quarters take the second.
void paintCheckerboard(QImage& picture, const QColor& first, const QColor& second);

// The pattern's colours for a palette: the window colour, and the window
// colour shaded 15% toward black (a light window) or white (a dark one). The
// button colour equals the window colour on many styles, so a pattern mixed
// from those two would be flat.
std::pair<QColor, QColor> checkerColours(const QPalette& palette);

} // namespace lumbra::inline config
