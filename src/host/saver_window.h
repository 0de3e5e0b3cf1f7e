#pragma once
#include <QPoint>
#include <QTimer>
#include <QWindow>

#include "engine/engine_setup.h"

class AppContext;

// The full-screen saver window of show mode. It covers the primary screen
// in the window manager's full-screen state, frameless and on top,
// hides the cursor, starts the engine when created, draws frames from a
// timer and from idle time, and closes on a click, a character key, or a
// mouse movement after its first second: its own, or those that the
// saver's windows on other screens pass on.
class TFrmMain : public QWindow {
    Q_OBJECT
public:
    explicit TFrmMain(AppContext& context);
    ~TFrmMain() override;

    // Starts the engine and shows the window.
    void FormCreate();
    bool Closed() const { return HasClosed; }

    // Input on another of the saver's screens, judged as our own is.
    void OtherScreenClick() { FormClick(); }
    void OtherScreenCharacterKey() { FormKeyPress(); }
    void OtherScreenMouseMove(QPoint globalPosition) { FormMouseMove(globalPosition.x(), globalPosition.y()); }

    // The timers, visible for tests.
    QTimer RenderTimer;
    QTimer WaitTimer;

signals:
    // The saver is closing: emitted before the engine shuts down.
    void closing();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The engine's run in this window; a member, so that it ends before the window goes.
    EngineRun Run;
    void FormResize();
    void FormClick();
    void FormKeyPress();
    void FormMouseMove(int x, int y);
    void FormClose();
    void RenderTimerTimer();
    void WaitTimerTimer();
    void OnIdle();

    QTimer IdleTimer;
    bool HasClosed = false;
    // The last mouse position seen, in the desktop's pixels.
    QPoint lastMousePos{0, 0};
};
