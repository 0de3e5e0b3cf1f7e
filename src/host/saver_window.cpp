#include "host/saver_window.h"

#include "engine/app_context.h"
#include "engine/engine_setup.h"
#include "engine/frame_loop.h"
#include "render/ogl_helper.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

TFrmMain::TFrmMain(AppContext& context) : Run(context, true)
{
    setSurfaceType(QSurface::OpenGLSurface);
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setTitle("Lumbra Screensaver");

    RenderTimer.setInterval(1);
    connect(&RenderTimer, &QTimer::timeout, this, &TFrmMain::RenderTimerTimer);
    WaitTimer.setInterval(1000);
    WaitTimer.setSingleShot(false);
    connect(&WaitTimer, &QTimer::timeout, this, &TFrmMain::WaitTimerTimer);
    WaitTimer.start();
    // A zero-interval timer fires whenever the event queue is empty: our idle time.
    IdleTimer.setInterval(0);
    connect(&IdleTimer, &QTimer::timeout, this, &TFrmMain::OnIdle);
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::FormCreate()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->geometry() : QRect(0, 0, 640, 480);
    if (screen)
        setScreen(screen);
    setGeometry(area);
    // The engine's OpenGL set-up makes the native window with the format its context needs.
    SSSetup(Run, this, width(), height(), 2, true);
    setCursor(Qt::BlankCursor);
    // Shown only now, so that a desktop capture taken by the start-up sees the desktop, not us.
    // The full-screen state is how a window manager lets a window cover its panels and docks.
    showFullScreen();
    // The grace second counts from when the user can see the saver, not from before a slow start-up.
    WaitTimer.start();
    requestActivate();
    FormResize();
    RenderTimer.start();
    IdleTimer.start();
}

bool TFrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::Close && !HasClosed)
        FormClose();
    return QWindow::event(event);
}

void TFrmMain::resizeEvent(QResizeEvent* event)
{
    QWindow::resizeEvent(event);
    FormResize();
}

void TFrmMain::mousePressEvent(QMouseEvent*) { FormClick(); }

void TFrmMain::keyPressEvent(QKeyEvent* event)
{
    // Only keys that make a character close the saver; Shift, arrows and function keys alone do not.
    if (!event->text().isEmpty())
        FormKeyPress();
}

void TFrmMain::mouseMoveEvent(QMouseEvent* event)
{
    // Desktop coordinates: the same whichever of the saver's screens the pointer is on.
    QPoint position = event->globalPosition().toPoint();
    FormMouseMove(position.x(), position.y());
}

void TFrmMain::FormResize()
{
    TOGL_Helper* view = Run.view();
    if (view && view->initialised() && !HasClosed)
        view->Resize(width() * devicePixelRatio(), height() * devicePixelRatio());
}

void TFrmMain::FormClick() { close(); }

void TFrmMain::FormKeyPress() { close(); }

void TFrmMain::FormMouseMove(int x, int y)
{
    if (Run.context().settings.IgnoreMouseMovement)
        return;
    const TOGL_Helper* view = Run.view();
    if (view && view->initialised() && !WaitTimer.isActive() &&
        (x != lastMousePos.x() || y != lastMousePos.y())) {
        lastMousePos = QPoint(x, y);
        close();
        return;
    }
    lastMousePos = QPoint(x, y);
}

void TFrmMain::FormClose()
{
    HasClosed = true;
    emit closing();
    RenderTimer.stop();
    IdleTimer.stop();
    if (TOGL_Helper* view = Run.view())
        view->MakeCurrentForRelease();
    EngineShutdown(Run, true);
    QCoreApplication::quit();
}

void TFrmMain::RenderTimerTimer()
{
    if (!HasClosed)
        DrawFrame(Run);
}

void TFrmMain::WaitTimerTimer() { WaitTimer.stop(); }

void TFrmMain::OnIdle()
{
    if (RenderTimer.isActive())
        RenderTimerTimer();
    // A hidden window lets the application wait for events instead of spinning.
    if (!isVisible())
        IdleTimer.stop();
}
