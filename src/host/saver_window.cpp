#include "host/saver_window.h"

#include "engine/app_context.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "render/gl_view.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace lumbra::inline host {

SaverWindow::SaverWindow(AppContext& context) : m_run(context, true)
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setTitle("Lumbra Screensaver");

    frameTimer.setInterval(1);
    connect(&frameTimer, &QTimer::timeout, this, &SaverWindow::onFrameTimer);
    graceTimer.setInterval(1000);
    graceTimer.setSingleShot(false);
    connect(&graceTimer, &QTimer::timeout, this, &SaverWindow::waitTimerTimer);
    graceTimer.start();
    // A zero-interval timer fires whenever the event queue is empty: our idle time.
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, &SaverWindow::onIdle);
}

SaverWindow::~SaverWindow() = default;

void SaverWindow::startAndShow()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    if (screen)
        setScreen(screen);
    setGeometry(area);
    // The engine's OpenGL set-up makes the native window with the format its context needs.
    startEngine(m_run, this, width(), height(), 2, true);
    setCursor(Qt::BlankCursor);
    // Shown only now, so that a desktop capture taken by the start-up sees the desktop, not us.
    // The full-screen state is how a window manager lets a window cover its panels and docks.
    showFullScreen();
    // The grace second counts from when the user can see the saver, not from before a slow start-up.
    graceTimer.start();
    requestActivate();
    formResize();
    frameTimer.start();
    m_idleTimer.start();
}

bool SaverWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Close && !m_hasClosed)
        saveAll();
    return QWindow::event(event);
}

void SaverWindow::resizeEvent(QResizeEvent* event)
{
    QWindow::resizeEvent(event);
    formResize();
}

void SaverWindow::mousePressEvent(QMouseEvent*) { formClick(); }

void SaverWindow::keyPressEvent(QKeyEvent* event)
{
    // Only keys that make a character close the saver; Shift, arrows and function keys alone do not.
    if (!event->text().isEmpty())
        onKeyPressed();
}

void SaverWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Desktop coordinates: the same whichever of the saver's screens the pointer is on.
    QPoint position = event->globalPosition().toPoint();
    formMouseMove(position.x(), position.y());
}

void SaverWindow::formResize()
{
    GlView* view = m_run.view();
    if (view && view->initialised() && !m_hasClosed)
        view->resize(width() * devicePixelRatio(), height() * devicePixelRatio());
}

void SaverWindow::formClick() { close(); }

void SaverWindow::onKeyPressed() { close(); }

void SaverWindow::formMouseMove(int x, int y)
{
    if (m_run.context().settings.ignoreMouseMovement)
        return;
    const GlView* view = m_run.view();
    if (view && view->initialised() && !graceTimer.isActive() &&
        (x != m_lastMousePos.x() || y != m_lastMousePos.y())) {
        m_lastMousePos = QPoint(x, y);
        close();
        return;
    }
    m_lastMousePos = QPoint(x, y);
}

void SaverWindow::saveAll()
{
    m_hasClosed = true;
    emit closing();
    frameTimer.stop();
    m_idleTimer.stop();
    if (GlView* view = m_run.view())
        view->makeCurrentForRelease();
    stopEngine(m_run, true);
    QCoreApplication::quit();
}

void SaverWindow::onFrameTimer()
{
    if (!m_hasClosed)
        drawFrame(m_run);
}

void SaverWindow::waitTimerTimer() { graceTimer.stop(); }

void SaverWindow::onIdle()
{
    if (frameTimer.isActive())
        onFrameTimer();
    // A hidden window lets the application wait for events instead of spinning.
    if (!isVisible())
        m_idleTimer.stop();
}

} // namespace lumbra::inline host
