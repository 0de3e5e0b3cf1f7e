#pragma once
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace lumbra::inline host {

// While it exists, a termination signal (SIGTERM, SIGINT, SIGHUP) calls
// onSignal once on the main thread, from the event loop. A signal that came
// before it was made is acted on as soon as the loop runs.
class TerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatch(std::function<void()> onSignal);
    ~TerminationWatch() override;

private:
    void fire();

    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_fired = false;
};

} // namespace lumbra::inline host
