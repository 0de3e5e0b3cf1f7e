/*
 * Divides a picture into a square grid of tiles and keeps a cursor on one of them, moved by arrow
 * keys or mouse. Space and Enter emit the pixel at the centre of the cursor's tile, not its column
 * and row. The cursor is drawn only while the widget has focus.
 */
#include "config/tile_picker.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TilePicker::TilePicker(QWidget* parent) : TClickPicture(parent)
{
    describeCursor();
}

// Multiplying before dividing spreads the rounding, so neighbouring tiles meet without gaps. At
// width 100 with 16 tiles, tile 2 covers 12 to 17 and tile 3 covers 18 to 24.
QRect TilePicker::tileRect(QPoint tile) const
{
    const int left = tile.x() * width() / tilesPerSide, right = (tile.x() + 1) * width() / tilesPerSide;
    const int top = tile.y() * height() / tilesPerSide, bottom = (tile.y() + 1) * height() / tilesPerSide;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TilePicker::moveCursor(QPoint tile)
{
    tile = QPoint(std::clamp(tile.x(), 0, tilesPerSide - 1), std::clamp(tile.y(), 0, tilesPerSide - 1));
    if (tile == cursor)
        return;
    // The old tile must be repainted before cursor changes, with one extra pixel around it for the
    // outer rim.
    update(tileRect(cursor).adjusted(-1, -1, 1, 1));
    cursor = tile;
    update(tileRect(cursor).adjusted(-1, -1, 1, 1));
    describeCursor();
}

void TilePicker::describeCursor()
{
    // A screen reader says where the cursor is, as the picture shows it.
    setAccessibleDescription(QString("Column %1, row %2").arg(cursor.x() + 1).arg(cursor.y() + 1));
}

void TilePicker::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QPoint centre = tileRect(cursor).center();
        emit Released(centre.x(), centre.y());
        return;
    }
    const QPoint step = key == Qt::Key_Left    ? QPoint(-1, 0)
                        : key == Qt::Key_Right ? QPoint(1, 0)
                        : key == Qt::Key_Up    ? QPoint(0, -1)
                        : key == Qt::Key_Down  ? QPoint(0, 1)
                                               : QPoint();
    // A null step means the key was no arrow.
    if (step.isNull())
        QLabel::keyPressEvent(event);
    else
        moveCursor(cursor + step);
}

void TilePicker::mouseReleaseEvent(QMouseEvent* event)
{
    // The keyboard carries on from the tile last picked with the mouse.
    const QPoint at = event->position().toPoint();
    // A release outside the picture, after a drag, leaves the cursor where it was.
    if (rect().contains(at) && width() > 0 && height() > 0)
        moveCursor({at.x() * tilesPerSide / width(), at.y() * tilesPerSide / height()});
    TClickPicture::mouseReleaseEvent(event);
}

void TilePicker::paintEvent(QPaintEvent* event)
{
    TClickPicture::paintEvent(event);
    if (!hasFocus())
        return;
    // Black and white rims, so the cursor shows on light and dark tiles alike.
    QPainter painter(this);
    // drawRect reaches one pixel past the rectangle's right and bottom. For a tile from 10 to 19,
    // black runs from 9 to 20 and white from 10 to 19.
    const QRect tile = tileRect(cursor);
    painter.setPen(Qt::black);
    painter.drawRect(tile.adjusted(-1, -1, 0, 0));
    painter.setPen(Qt::white);
    painter.drawRect(tile.adjusted(0, 0, -1, -1));
}

void TilePicker::focusInEvent(QFocusEvent* event)
{
    TClickPicture::focusInEvent(event);
    update(tileRect(cursor).adjusted(-1, -1, 1, 1));
}

void TilePicker::focusOutEvent(QFocusEvent* event)
{
    TClickPicture::focusOutEvent(event);
    update(tileRect(cursor).adjusted(-1, -1, 1, 1));
}
