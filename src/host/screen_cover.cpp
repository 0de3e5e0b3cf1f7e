#include "host/screen_cover.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace lumbra::inline host {

ScreenCover::ScreenCover(QScreen* screen)
{
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setTitle("Lumbra Screensaver");
    setScreen(screen);
    setGeometry(screen->geometry());
    setCursor(Qt::BlankCursor);
    // A screen whose resolution or place changes keeps its cover whole.
    connect(screen, &QScreen::geometryChanged, this, &ScreenCover::followScreen);
}

void ScreenCover::cover()
{
    // The full-screen state is how a window manager lets a window cover its panels and docks.
    showFullScreen();
}

void ScreenCover::followScreen()
{
    if (QScreen* current = screen())
        setGeometry(current->geometry());
}

void ScreenCover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
}

void ScreenCover::mousePressEvent(QMouseEvent*) { emit clicked(); }

void ScreenCover::keyPressEvent(QKeyEvent* event)
{
    if (!event->text().isEmpty())
        emit characterKey();
}

void ScreenCover::mouseMoveEvent(QMouseEvent* event) { emit pointerMoved(event->globalPosition().toPoint()); }

} // namespace lumbra::inline host
