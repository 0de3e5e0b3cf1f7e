#include "host/lumbra_application.h"

#include "diag/error_log.h"

#include <utility>

TLumbraApplication::TLumbraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TLumbraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (HandlerInstalled && ErrorLog)
            ErrorLog->HandleException(error.what());
        else if (!Pending)
            Pending = std::current_exception();
    } catch (...) {
        if (HandlerInstalled && ErrorLog)
            ErrorLog->HandleException("Unknown exception");
        else if (!Pending)
            Pending = std::current_exception();
    }
    return false;
}

void TLumbraApplication::RethrowPending()
{
    if (Pending)
        std::rethrow_exception(std::exchange(Pending, nullptr));
}
