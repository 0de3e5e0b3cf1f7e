#pragma once
#include <QObject>
#include <QPoint>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QScreen;
class QWindow;

namespace lumbra::inline host {

class SceneProcess;
class ScreenCover;

// Every screen but the one the saver's own window is on, each covered by a
// window of ours with a scene drawn into it by a process of its own. It
// follows the screens that come and go while the saver runs. The input of
// every cover is passed on through its signals; music stays with the saver's
// own scene (the covers' processes play none).
class ScreenCovers : public QObject {
    Q_OBJECT
public:
    // main is the saver's own window; program the executable to start for each scene.
    ScreenCovers(QWindow& main, QString program);
    // Ends what is still running (see finish).
    ~ScreenCovers() override;

    // Covers every other screen now and from now on.
    void coverScreens();
    // Hides the covers and tells their processes to end, without waiting.
    void endAll();
    // Waits a little for the processes to end (killing those that do not),
    // then closes the covers.
    void finish();

    int count() const { return static_cast<int>(m_covers.size()); }

signals:
    void clicked();
    void characterKey();
    void pointerMoved(QPoint globalPosition);

private:
    struct Cover {
        std::unique_ptr<ScreenCover> window;
        std::unique_ptr<SceneProcess> scene;
    };
    void update();
    void add(QScreen* screen);
    void release(QScreen* screen);
    void dropEnded();
    bool mirrorsCovered(QScreen* screen, QScreen* mainScreen) const;

    QWindow& m_main;
    QString m_program;
    bool m_ending = false;
    std::map<QScreen*, Cover> m_covers;
    // Covers of screens gone, hidden, until their processes have ended.
    std::vector<Cover> m_leaving;
};

} // namespace lumbra::inline host
