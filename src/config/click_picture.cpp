/*
 * Turns mouse releases and the Space, Return and Enter keys into one Released signal with widget
 * coordinates.
 */
#include "config/click_picture.h"

#include <QKeyEvent>
#include <QMouseEvent>

TClickPicture::TClickPicture(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setScaledContents(true);
}

void TClickPicture::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The press grabs the mouse, so a release outside can still arrive here; it is dropped.
    if (rect().contains(at))
        emit Released(at.x(), at.y());
}

void TClickPicture::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit Released(width() / 2, height() / 2);
    else
        QLabel::keyPressEvent(event);
}
