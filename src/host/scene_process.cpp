#include "host/scene_process.h"

#include "diag/error_log.h"

#include <QProcessEnvironment>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace lumbra::inline host {

namespace {
// Files that libraries opened without close-on-exec (the sound output, for
// one) are ours alone: the new program gets none of them. Only what is safe
// between fork and exec is called here.
void closeInheritedFiles()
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
    : m_screenName(screenName)
{
    // What it reports goes where ours goes.
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    start(program, {"--window-id", QString::number(window), "--no-music"});
}

SceneProcess::SceneProcess(const QString& program, const QStringList& arguments, const QString& screenName)
    : m_screenName(screenName)
{
    // Its errors go where ours go; its standard output is its input's report.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &SceneProcess::readInput);
    start(program, arguments);
}

void SceneProcess::reportInput(const QString& line)
{
    // Unbuffered, so that a dismissal is read at once.
    const QByteArray text = (line + '\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
    std::fflush(stdout);
}

void SceneProcess::readInput()
{
    while (m_process.canReadLine()) {
        const QStringList words = QString::fromUtf8(m_process.readLine()).trimmed().split(' ');
        if (words[0] == "button")
            emit clicked();
        else if (words[0] == "key")
            emit characterKey();
        else if (words[0] == "move" && words.size() == 3)
            emit pointerMoved(QPoint(words[1].toInt(), words[2].toInt()));
    }
}

void SceneProcess::start(const QString& program, const QStringList& arguments)
{
    // Its music is off, so it needs no sound device: the one it would open is left to us.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ALSOFT_DRIVERS", "null");
    m_process.setProcessEnvironment(environment);
    const pid_t parent = getpid();
    m_process.setChildProcessModifier([parent] {
        // Ends with us, even when we are killed; we may have died before this call.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        closeInheritedFiles();
    });
    connect(&m_process, &QProcess::finished, this, &SceneProcess::onFinished);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(5000))
        reportProblem("sShow - The scene of screen " + m_screenName.toStdString() +
                      " could not start: " + m_process.errorString().toStdString());
}

SceneProcess::~SceneProcess()
{
    // Nothing reports once we are going.
    disconnect(&m_process, nullptr, this, nullptr);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

void SceneProcess::requestEnd()
{
    if (m_endRequested)
        return;
    m_endRequested = true;
    if (m_process.state() != QProcess::NotRunning)
        m_process.terminate();
}

void SceneProcess::finish(std::chrono::steady_clock::time_point deadline)
{
    requestEnd();
    if (m_process.state() == QProcess::NotRunning)
        return;
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    if (left <= 0 || !m_process.waitForFinished(static_cast<int>(left))) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

bool SceneProcess::running() const { return m_process.state() != QProcess::NotRunning; }

qint64 SceneProcess::processId() const { return m_process.processId(); }

void SceneProcess::onFinished(int exitCode, QProcess::ExitStatus status)
{
    emit ended();
    if (m_endRequested)
        return;
    // Its screen stays covered, black; the process's own log tells more where it wrote one.
    reportProblem("sShow - The scene of screen " + m_screenName.toStdString() + " ended early (" +
                  (status == QProcess::CrashExit ? std::string("it crashed")
                                                 : "exit code " + std::to_string(exitCode)) +
                  ")");
}

} // namespace lumbra::inline host
