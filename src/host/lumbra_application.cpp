#include "host/lumbra_application.h"

#include "diag/error_log.h"

#include <utility>

TLumbraApplication::TLumbraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TLumbraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const TFatalError&) {
        // Already in the log: the run ends here.
        if (HandlerInstalled)
            EndFailedRun();
        else if (!Pending)
            Pending = std::current_exception();
    } catch (const std::exception& error) {
        if (HandlerInstalled && ErrorLog) {
            ErrorLog->HandleException(error.what());
            EndFailedRun();
        } else if (!Pending) {
            Pending = std::current_exception();
        }
    } catch (...) {
        if (HandlerInstalled && ErrorLog) {
            ErrorLog->HandleException("Unknown exception");
            EndFailedRun();
        } else if (!Pending) {
            Pending = std::current_exception();
        }
    }
    return false;
}

void TLumbraApplication::EndFailedRun()
{
    Failed = true;
    // Leaves every running loop, a message box's nested one included.
    exit(1);
}

void TLumbraApplication::RunEventLoop()
{
    if (!Failed)
        exec();
}

void TLumbraApplication::RethrowPending()
{
    if (Pending)
        std::rethrow_exception(std::exchange(Pending, nullptr));
}
