#pragma once
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>

namespace lumbra::inline host {

// A process of our own program drawing a scene into one of our windows, as
// a host runs the saver: "--window-id ID --no-music". It ends with us: told
// to end with SIGTERM when the saver closes, killed when it does not end in
// time, and sent SIGTERM by the system when our process dies first.
class SceneProcess : public QObject {
    Q_OBJECT
public:
    // Starts the program; a start that fails goes to the error log.
    SceneProcess(const QString& program, std::uint64_t window, const QString& screenName);
    // Starts the program with arguments of a scene that has a surface of its
    // own (a Wayland output's) and reports the input it gets on its standard
    // output, one line each: "button", "key", "move X Y" (see reportInput).
    SceneProcess(const QString& program, const QStringList& arguments, const QString& screenName);
    // Kills the process when it still runs.
    ~SceneProcess() override;

    // Asks the process to end (SIGTERM); it is not waited for.
    void requestEnd();
    // Waits at most until the deadline for the end asked for, then kills it.
    void finish(std::chrono::steady_clock::time_point deadline);
    bool running() const;
    qint64 processId() const;

    // Written by a scene process with a surface of its own, for its parent's
    // dismissal rules: line is "button", "key" or "move X Y".
    static void reportInput(const QString& line);

signals:
    // The process has ended, asked to or not.
    void ended();
    // The input that a process with a surface of its own reported.
    void clicked();
    void characterKey();
    void pointerMoved(QPoint globalPosition);

private:
    void start(const QString& program, const QStringList& arguments);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void readInput();

    QProcess m_process;
    QString m_screenName;
    bool m_endRequested = false;
};

} // namespace lumbra::inline host
