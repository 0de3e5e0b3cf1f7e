#pragma once
#include <QApplication>
#include <exception>

namespace lumbra::inline host {

// The application object. No exception may cross into Qt: notify catches
// every one. With the handler installed, an exception goes to the error log
// as a fatal error and, like a fatal report, ends the run: every event loop
// is left and runFailed turns true, so the run mode can shut down and return
// to the entry. Without the handler (preview mode) it is kept for the
// caller's loop to rethrow with rethrowPending.
class LumbraApplication : public QApplication {
public:
    LumbraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    void setExceptionHandlerInstalled(bool installed) { m_handlerInstalled = installed; }
    void rethrowPending();
    bool runFailed() const { return m_failed; }
    // Runs the event loop unless the run has already failed (a loop started
    // after the failure would never be told to end).
    void runEventLoop();

private:
    void endFailedRun();

    bool m_handlerInstalled = false;
    bool m_failed = false;
    std::exception_ptr m_pending;
};

} // namespace lumbra::inline host
