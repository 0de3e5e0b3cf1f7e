#pragma once
#include <QLabel>

// A picture that reports where a mouse button was released over it, and
// takes Space or Enter as a click in its centre so keyboard users reach it too.
class TClickPicture : public QLabel
{
    Q_OBJECT
public:
    explicit TClickPicture(QWidget* parent = nullptr);

signals:
    void Released(int x, int y);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
