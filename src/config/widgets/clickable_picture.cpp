/*
 * Turns mouse releases and the Space, Return and Enter keys into one released signal, in the
 * widget's own coordinates.
 */
#include "config/widgets/clickable_picture.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace lumbra::inline config {

ClickablePicture::ClickablePicture(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setScaledContents(true);
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // After a press, Qt sends the release here even when the pointer has left the picture, so such
    // a point is dropped.
    if (rect().contains(at))
        emit released(at.x(), at.y());
}

void ClickablePicture::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit released(width() / 2, height() / 2);
    else
        QLabel::keyPressEvent(event);
}

} // namespace lumbra::inline config
