/*
 * Lays a 16 × 16 grid over the clickable picture and keeps one cursor tile that the mouse and the
 * arrow keys share. Cursor moves go through moveCursor, which clamps the tile, repaints the old
 * and new places and updates the spoken description. Picks leave through the inherited released
 * signal as a point in widget coordinates.
 */
#include "config/widgets/tile_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace lumbra::inline config {

TilePicker::TilePicker(QWidget* parent) : ClickablePicture(parent)
{
    // Needed at the start because moveCursor returns early for tile (0, 0), where the cursor
    // begins.
    describeCursor();
}

QRect TilePicker::tileRect(QPoint tile) const
{
    // Both edges come from the full size, so neighbouring tiles meet without gaps when it does not
    // divide by 16. At width 100, tile 3 runs from 300 / 16 = 18 up to 400 / 16 = 25, which is
    // pixels 18 to 24.
    const int left = tile.x() * width() / kTilesPerSide, right = (tile.x() + 1) * width() / kTilesPerSide;
    const int top = tile.y() * height() / kTilesPerSide, bottom = (tile.y() + 1) * height() / kTilesPerSide;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TilePicker::moveCursor(QPoint tile)
{
    tile = QPoint(std::clamp(tile.x(), 0, kTilesPerSide - 1), std::clamp(tile.y(), 0, kTilesPerSide - 1));
    if (tile == m_cursor)
        return;
    update(tileRect(m_cursor).adjusted(-1, -1, 1, 1));
    m_cursor = tile;
    update(tileRect(m_cursor).adjusted(-1, -1, 1, 1));
    describeCursor();
}

void TilePicker::describeCursor()
{
    // A screen reader says where the cursor is, as the picture shows it.
    setAccessibleDescription(QString("Column %1, row %2").arg(m_cursor.x() + 1).arg(m_cursor.y() + 1));
}

void TilePicker::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QPoint centre = tileRect(m_cursor).center();
        emit released(centre.x(), centre.y());
        return;
    }
    const QPoint step = key == Qt::Key_Left    ? QPoint(-1, 0)
                        : key == Qt::Key_Right ? QPoint(1, 0)
                        : key == Qt::Key_Up    ? QPoint(0, -1)
                        : key == Qt::Key_Down  ? QPoint(0, 1)
                                               : QPoint();
    if (step.isNull())
        QLabel::keyPressEvent(event);
    else
        moveCursor(m_cursor + step);
}

void TilePicker::mouseReleaseEvent(QMouseEvent* event)
{
    // The keyboard carries on from the tile last picked with the mouse.
    const QPoint at = event->position().toPoint();
    if (rect().contains(at) && width() > 0 && height() > 0)
        moveCursor({at.x() * kTilesPerSide / width(), at.y() * kTilesPerSide / height()});
    // Called after the move, so a slot for released already finds the picked tile in cursorTile.
    ClickablePicture::mouseReleaseEvent(event);
}

void TilePicker::paintEvent(QPaintEvent* event)
{
    ClickablePicture::paintEvent(event);
    if (!hasFocus())
        return;
    // Black and white rims, so the cursor shows on light and dark tiles alike.
    QPainter painter(this);
    const QRect tile = tileRect(m_cursor);
    painter.setPen(Qt::black);
    // drawRect with this pen reaches one pixel beyond the rectangle's width and height, so the
    // black rim surrounds the tile and the white one runs along its inner edge. The black rim is
    // why updates cover one pixel more on each side.
    painter.drawRect(tile.adjusted(-1, -1, 0, 0));
    painter.setPen(Qt::white);
    painter.drawRect(tile.adjusted(0, 0, -1, -1));
}

void TilePicker::focusInEvent(QFocusEvent* event)
{
    ClickablePicture::focusInEvent(event);
    update(tileRect(m_cursor).adjusted(-1, -1, 1, 1));
}

void TilePicker::focusOutEvent(QFocusEvent* event)
{
    ClickablePicture::focusOutEvent(event);
    update(tileRect(m_cursor).adjusted(-1, -1, 1, 1));
}

} // namespace lumbra::inline config
