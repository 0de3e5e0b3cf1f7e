#pragma once
#include <QSize>

#include <functional>

class QRect;
class QWindow;

// What the dialog needs of the preview window. The host supplies the
// window itself, so the dialog does not depend on the host library.
class TPreviewControl
{
public:
    virtual ~TPreviewControl() = default;

    // True while the preview window is shown.
    virtual bool Showing() const = 0;
    // Closes the preview window: its engine is shut down and its context freed.
    virtual void ClosePreview() = 0;
    // True unless the preview covers the whole screen.
    virtual bool NormalState() const = 0;
    // Centres the preview window over the given frame (screen coordinates).
    virtual void CentreOver(const QRect& frame) = 0;
    // A fresh native surface inside the drawing panel for the engine to draw into.
    virtual QWindow* PrepareDrawingWindow() = 0;
    // The drawing panel's size in pixels.
    virtual QSize DrawingSize() const = 0;
    // Starts the frames and shows the window.
    virtual void StartRendering() = 0;
    // The running engine takes the cube's and the logo's blocks from the settings again.
    virtual void PickBlocks() = 0;

    // Run by the preview once it has closed and its engine is shut down.
    std::function<void()> AfterClose;
};
