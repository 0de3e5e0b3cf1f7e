#include "host/termination_watch.h"

#include "platform/termination_signals.h"

#include <QTimer>
#include <utility>

TTerminationWatch::TTerminationWatch(std::function<void()> onSignal) : OnSignal(std::move(onSignal))
{
    const int fd = TerminationSignalFd();
    if (fd >= 0) {
        Notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(Notifier.get(), &QSocketNotifier::activated, this, [this] {
            if (TerminationRequested())
                Fire();
        });
    }
    if (TerminationRequested())
        QTimer::singleShot(0, this, [this] { Fire(); });
}

TTerminationWatch::~TTerminationWatch() = default;

void TTerminationWatch::Fire()
{
    if (Fired)
        return;
    Fired = true;
    // Nothing more to read once the request is taken: the notifier would fire on every pass.
    if (Notifier)
        Notifier->setEnabled(false);
    OnSignal();
}
