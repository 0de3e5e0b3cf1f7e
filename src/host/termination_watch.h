#pragma once
#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

// While it exists, a termination signal (SIGTERM, SIGINT, SIGHUP) calls
// onSignal once on the main thread, from the event loop. A signal that came
// before it was made is acted on as soon as the loop runs.
class TTerminationWatch : public QObject {
    Q_OBJECT
public:
    explicit TTerminationWatch(std::function<void()> onSignal);
    ~TTerminationWatch() override;

private:
    void Fire();

    std::function<void()> OnSignal;
    std::unique_ptr<QSocketNotifier> Notifier;
    bool Fired = false;
};
