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

// The native surface inside the preview's drawing panel that the engine
// draws into. Left clicks and keys that land on it are passed on to the form.
class TPreviewSurface : public QWindow
{
    Q_OBJECT
public:
    TPreviewSurface();

signals:
    void Clicked();
    void KeyPressed();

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
class AppContext;

class TFrmPreview : public QWidget, public TPreviewControl
{
    Q_OBJECT
public:
    // The engine it starts draws with the context's services; the context must outlive the window.
    explicit TFrmPreview(AppContext& context);
    ~TFrmPreview() override;

    void FormCreate();

    // TPreviewControl
    bool Showing() const override { return isVisible(); }
    void ClosePreview() override { close(); }
    bool NormalState() const override { return !FullView(); }
    void CentreOver(const QRect& frame) override;
    void startPreview(const TOptions& settings) override;
    void applySetting(const TOptions& settings, PreviewSetting setting) override;
    void reloadSubtitles() override;

    // A fresh native surface inside the drawing panel for the engine to draw into.
    virtual QWindow* PrepareDrawingWindow();
    QSize DrawingSize() const;
    // Starts the frames and shows the window.
    void StartRendering();

    void RenderTimerTimer();
    void Panel2Resize();
    // Switches between the normal window and the whole screen.
    void Panel2Click();
    void FormKeyPress();
    // The blocks of the cube and the logo from the chosen block types.
    void PickBlocks() override;
    bool FullView() const;
    // The engine's run in the drawing panel, for the tests that look at it.
    const EngineRun& engineRun() const { return Run; }

    QWidget* Panel3 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* CaptionLabel = nullptr;
    QToolButton* Image5 = nullptr;
    QToolButton* Image4 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer RenderTimer;
    // The current drawing surface and its holder in Panel2; null while closed.
    TPreviewSurface* Surface = nullptr;
    QWidget* SurfaceHolder = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void CentreButton();
    void OnIdle();

    // Started by startPreview, ended by the close; a live setting goes to its engine.
    EngineRun Run;
    QTimer IdleTimer;
    bool EngineRunning = false;
    QRect NormalGeometry;
    QPoint DragCursor;
    QPoint DragWindow;
};
