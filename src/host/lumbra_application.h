#pragma once
#include <QApplication>
#include <exception>

// The application object. No exception may cross into Qt: notify catches
// every one. With the handler installed it goes to the error log as a fatal
// error; without it (preview mode) it is kept for the caller's loop to
// rethrow with RethrowPending.
class TLumbraApplication : public QApplication {
public:
    TLumbraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    void SetExceptionHandlerInstalled(bool installed) { HandlerInstalled = installed; }
    void RethrowPending();

private:
    bool HandlerInstalled = false;
    std::exception_ptr Pending;
};
