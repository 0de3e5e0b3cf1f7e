/*
 * Wraps Qt's event delivery so that an exception from a handler either ends the run or waits for
 * the caller's loop. The handler flag picks the path, but an exception that still has to be logged
 * is also kept when there is no error log. Of several kept exceptions the first one stays.
 */
#include "host/lumbra_application.h"

#include "diag/error_log.h"

#include <utility>

namespace lumbra::inline host {

LumbraApplication::LumbraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool LumbraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const FatalError&) {
        // Already in the log: the run ends here.
        if (m_handlerInstalled)
            endFailedRun();
        else if (!m_pending)
            m_pending = std::current_exception();
    } catch (const std::exception& error) {
        ErrorLog* log = errorLog.load();
        if (m_handlerInstalled && log) {
            log->handleException(error.what());
            endFailedRun();
        } else if (!m_pending) {
            m_pending = std::current_exception();
        }
    } catch (...) {
        ErrorLog* log = errorLog.load();
        if (m_handlerInstalled && log) {
            log->handleException("Unknown exception");
            endFailedRun();
        } else if (!m_pending) {
            m_pending = std::current_exception();
        }
    }
    return false;
}

void LumbraApplication::endFailedRun()
{
    m_failed = true;
    // Leaves every running loop, a message box's nested one included.
    exit(1);
}

void LumbraApplication::runEventLoop()
{
    if (!m_failed)
        exec();
}

void LumbraApplication::rethrowPending()
{
    // The exchange empties m_pending before the throw, so an exception is thrown once and a later
    // one can be kept.
    if (m_pending)
        std::rethrow_exception(std::exchange(m_pending, nullptr));
}

} // namespace lumbra::inline host
