#pragma once
#include <QLabel>

namespace lumbra::inline config {

// A picture that reports where a mouse button was released over it, and
// takes Space or Enter as a click in its centre so keyboard users reach it too.
class ClickablePicture : public QLabel
{
    Q_OBJECT
public:
    explicit ClickablePicture(QWidget* parent = nullptr);

signals:
    void released(int x, int y);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace lumbra::inline config
