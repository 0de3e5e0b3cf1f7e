#pragma once
#include "config/widgets/clickable_picture.h"

#include <QPoint>

namespace lumbra::inline config {

// The terrain picture as a grid of 16 × 16 tiles to pick from. A mouse
// button released over it picks the tile under the pointer; the arrow keys
// move a cursor over the tiles (drawn while the picker has the focus) and
// Space or Enter picks the tile under it. Either way Released reports a point
// inside the picked tile.
class TilePicker : public ClickablePicture
{
    Q_OBJECT
public:
    static constexpr int kTilesPerSide = 16;

    explicit TilePicker(QWidget* parent = nullptr);

    // Column and row of the tile under the keyboard cursor.
    QPoint cursorTile() const { return m_cursor; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void moveCursor(QPoint tile);
    void describeCursor();
    QRect tileRect(QPoint tile) const;

    QPoint m_cursor{0, 0};
};

} // namespace lumbra::inline config
