#include "host/termination_watch.h"

#include "platform/termination_signals.h"

#include <QTimer>
#include <utility>

namespace lumbra::inline host {

TerminationWatch::TerminationWatch(std::function<void()> onSignal) : m_onSignal(std::move(onSignal))
{
    const int fd = terminationSignalFd();
    if (fd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] {
            if (terminationRequested())
                fire();
        });
    }
    if (terminationRequested())
        QTimer::singleShot(0, this, [this] { fire(); });
}

TerminationWatch::~TerminationWatch() = default;

void TerminationWatch::fire()
{
    if (m_fired)
        return;
    m_fired = true;
    // Nothing more to read once the request is taken: the notifier would fire on every pass.
    if (m_notifier)
        m_notifier->setEnabled(false);
    m_onSignal();
}

} // namespace lumbra::inline host
