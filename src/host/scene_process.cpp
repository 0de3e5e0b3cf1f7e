#include "host/scene_process.h"

#include "diag/error_log.h"

#include <QProcessEnvironment>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// Files that libraries opened without close-on-exec (the sound output, for
// one) are ours alone: the new program gets none of them. Only what is safe
// between fork and exec is called here.
void CloseInheritedFiles()
{
    rlimit limit{};
    rlim_t last = 65536;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < last)
        last = limit.rlim_cur;
    for (int fd = 3; fd < static_cast<int>(last); ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            close(fd);
    }
}
} // namespace

SceneProcess::SceneProcess(const QString& program, std::uint64_t window, const QString& screenName)
    : ScreenName(screenName)
{
    // What it reports goes where ours goes.
    Process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Its music is off, so it needs no sound device: the one it would open is left to us.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ALSOFT_DRIVERS", "null");
    Process.setProcessEnvironment(environment);
    const pid_t parent = getpid();
    Process.setChildProcessModifier([parent] {
        // Ends with us, even when we are killed; we may have died before this call.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        CloseInheritedFiles();
    });
    connect(&Process, &QProcess::finished, this, &SceneProcess::onFinished);
    Process.start(program, {"--window-id", QString::number(window), "--no-music"});
    if (!Process.waitForStarted(5000))
        AddToErrorLog("sShow - The scene of screen " + ScreenName.toStdString() +
                      " could not start: " + Process.errorString().toStdString());
}

SceneProcess::~SceneProcess()
{
    // Nothing reports once we are going.
    disconnect(&Process, nullptr, this, nullptr);
    if (Process.state() != QProcess::NotRunning) {
        Process.kill();
        Process.waitForFinished(1000);
    }
}

void SceneProcess::requestEnd()
{
    if (EndRequested)
        return;
    EndRequested = true;
    if (Process.state() != QProcess::NotRunning)
        Process.terminate();
}

void SceneProcess::finish(std::chrono::steady_clock::time_point deadline)
{
    requestEnd();
    if (Process.state() == QProcess::NotRunning)
        return;
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0 || !Process.waitForFinished(static_cast<int>(left))) {
        Process.kill();
        Process.waitForFinished(1000);
    }
}

bool SceneProcess::running() const { return Process.state() != QProcess::NotRunning; }

qint64 SceneProcess::processId() const { return Process.processId(); }

void SceneProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    emit ended();
    if (EndRequested)
        return;
    // Its screen stays covered, black; the process's own log tells more where it wrote one.
    AddToErrorLog("sShow - The scene of screen " + ScreenName.toStdString() + " ended early (" +
                  (status == QProcess::CrashExit ? std::string("it crashed")
                                                 : "exit code " + std::to_string(exitCode)) +
                  ")");
}
