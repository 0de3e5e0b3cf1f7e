#pragma once
#include <QPoint>
#include <QTimer>
#include <QWindow>

#include "engine/engine_setup.h"

namespace lumbra::inline engine { class AppContext; }

namespace lumbra::inline host {

// The full-screen saver window of show mode. It covers the primary screen
// in the window manager's full-screen state, frameless and on top,
// hides the cursor, starts the engine when created, draws frames from a
// timer and from idle time, and closes on a click, a character key, or a
// mouse movement after its first second: its own, or those that the
// saver's windows on other screens pass on.
class SaverWindow : public QWindow {
    Q_OBJECT
public:
    explicit SaverWindow(AppContext& context);
    ~SaverWindow() override;

    // Starts the engine and shows the window.
    void startAndShow();
    bool hasClosed() const { return m_hasClosed; }

    // Input on another of the saver's screens, judged as our own is.
    void otherScreenClick() { formClick(); }
    void otherScreenCharacterKey() { onKeyPressed(); }
    void otherScreenMouseMove(QPoint globalPosition) { formMouseMove(globalPosition.x(), globalPosition.y()); }

    // The timers, visible for tests.
    QTimer frameTimer;
    QTimer graceTimer;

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
    EngineRun m_run;
    void formResize();
    void formClick();
    void onKeyPressed();
    void formMouseMove(int x, int y);
    void saveAll();
    void onFrameTimer();
    void waitTimerTimer();
    void onIdle();

    QTimer m_idleTimer;
    bool m_hasClosed = false;
    // The last mouse position seen, in the desktop's pixels.
    QPoint m_lastMousePos{0, 0};
};

} // namespace lumbra::inline host
