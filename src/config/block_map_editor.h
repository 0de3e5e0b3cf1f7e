#pragma once
#include <QPoint>
#include <QWidget>

class TBlockMap;

// The logo's block map drawn enlarged, 8 × 8 pixels a cell (432 × 80), over
// a checker pattern: the left button draws blocks and the right one erases,
// both while dragging. It edits the TBlockMap it is given.
class TBlockMapEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int CellSize = 8;

    explicit TBlockMapEditor(TBlockMap& map, QWidget* parent = nullptr);

    // Sets (draw) or clears the cell under the point (x, y) of the picture.
    // Nothing happens when the cell already is so, or the point is outside.
    void PaintBlockMapCell(int x, int y, bool draw);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    TBlockMap& Map;
    // The cell the last press or move painted.
    QPoint LastCell{-1, -1};
};

// The checker pattern behind the map: 16 × 16 tiles of the window colour
// whose upper right and lower left quarters take the mean of the window and
// button colours.
void PaintCheckerboard(QImage& picture, const QColor& window, const QColor& button);
