#include "host/engine_run.h"

#include "engine/engine_setup.h"
#include "platform/child_window.h"

TEngineShutdownGuard::~TEngineShutdownGuard()
{
    try {
        EndEngineRun(FreeLists);
    } catch (...) {
        // Already unwinding: what could be freed has been, and the entry reports the failure.
        FreeView();
    }
}

void EndRunInChildWindow(QWindow*& child)
{
    // The context goes with the view, before the window it drew on.
    EndEngineRun(true);
    DestroyOGLWindow(child);
}
