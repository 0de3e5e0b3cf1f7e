#include "host/engine_run.h"

#include "engine/engine_setup.h"
#include "platform/child_window.h"

void endRunInChildWindow(EngineRun& run, QWindow*& child)
{
    // The context goes with the view, before the window it drew on.
    endEngineRun(run, true);
    destroyGlChildWindow(child);
}
