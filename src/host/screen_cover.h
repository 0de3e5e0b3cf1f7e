#pragma once
#include <QPoint>
#include <QRasterWindow>

class QScreen;

namespace lumbra::inline host {

// The saver's window on a screen other than the one its own scene runs on:
// frameless, on top, full screen on that screen, black, with the cursor
// hidden. A scene drawn by another process fills it as a child window that
// lets input through, so the input of the screen arrives here and is passed
// on for the saver's dismissal rules.
class ScreenCover : public QRasterWindow {
    Q_OBJECT
public:
    explicit ScreenCover(QScreen* screen);

    // Shows the window over the whole of its screen.
    void cover();

signals:
    void clicked();
    // A key press that makes a character.
    void characterKey();
    // The pointer moved; the position is in the desktop's coordinates.
    void pointerMoved(QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void followScreen();
};

} // namespace lumbra::inline host
