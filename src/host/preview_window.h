#pragma once
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "config/preview_control.h"
#include "engine/engine_setup.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace lumbra::inline engine { class AppContext; }

namespace lumbra::inline host {

// The native surface inside the preview's drawing panel that the engine
// draws into. Left clicks and keys that land on it are passed on to the form.
class PreviewSurface : public QWindow
{
    Q_OBJECT
public:
    PreviewSurface();

signals:
    void clicked();
    void keyPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The configuration dialog's live preview: a small frameless window on top
// with a title bar of its own. It starts the engine in its drawing panel when
// the dialog asks, draws the frames, shows the frame rate, can be dragged,
// switched to cover the screen and back, passes changed settings on to the
// running engine, and shuts the engine down and frees its context when it
// closes.

class PreviewWindow : public QWidget, public PreviewControl
{
    Q_OBJECT
public:
    // The engine it starts draws with the context's services; the context must outlive the window.
    explicit PreviewWindow(AppContext& context);
    ~PreviewWindow() override;

    void createControls();

    // PreviewControl
    bool showing() const override { return isVisible(); }
    void closePreview() override { close(); }
    bool normalState() const override { return !isFullView(); }
    void centreOver(const QRect& frame) override;
    void startPreview(const Settings& settings) override;
    void applySetting(const Settings& settings, PreviewSetting setting) override;
    void reloadSubtitles() override;

    // A fresh native surface inside the drawing panel for the engine to draw into.
    virtual QWindow* prepareDrawingWindow();
    QSize drawingSize() const;
    // Starts the frames and shows the window.
    void startRendering();

    void onFrameTimer();
    void onDrawingAreaResized();
    // Switches between the normal window and the whole screen.
    void toggleFullView();
    void onKeyPressed();
    // The blocks of the cube and the logo from the chosen block types.
    void pickBlocks() override;
    bool isFullView() const;
    // The engine's run in the drawing panel, for the tests that look at it.
    const EngineRun& engineRun() const { return m_run; }

    QWidget* titleBar = nullptr;
    QLabel* titleBackground = nullptr;
    QLabel* titleIcon = nullptr;
    QLabel* captionLabel = nullptr;
    QToolButton* fullViewButton = nullptr;
    QToolButton* titleCloseButton = nullptr;
    QWidget* drawingArea = nullptr;
    QWidget* bottomBar = nullptr;
    QPushButton* closeButton = nullptr;
    QTimer frameTimer;
    // The current drawing surface and its holder in the drawing area; null while closed.
    PreviewSurface* surface = nullptr;
    QWidget* surfaceContainer = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveAll();
    void centreButton();
    void onIdle();

    // Started by startPreview, ended by the close; a live setting goes to its engine.
    EngineRun m_run;
    QTimer m_idleTimer;
    bool m_engineRunning = false;
    QRect m_normalGeometry;
    QPoint m_dragCursor;
    QPoint m_dragWindow;
};

} // namespace lumbra::inline host
