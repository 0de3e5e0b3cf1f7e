#pragma once
#include <QObject>
#include <QProcess>
#include <QString>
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
    // Kills the process when it still runs.
    ~SceneProcess() override;

    // Asks the process to end (SIGTERM); it is not waited for.
    void requestEnd();
    // Waits at most until the deadline for the end asked for, then kills it.
    void finish(std::chrono::steady_clock::time_point deadline);
    bool running() const;
    qint64 processId() const;

signals:
    // The process has ended, asked to or not.
    void ended();

private:
    void onFinished(int exitCode, QProcess::ExitStatus status);

    QProcess m_process;
    QString m_screenName;
    bool m_endRequested = false;
};

} // namespace lumbra::inline host
