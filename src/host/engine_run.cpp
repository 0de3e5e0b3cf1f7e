#include "host/engine_run.h"

#include "engine/engine_setup.h"
#include "platform/child_window.h"

namespace lumbra::inline host {

void endRunInChildWindow(EngineRun& run, QWindow*& child)
{
    // The context goes with the view, before the window it drew on.
    endEngineRun(run, true);
    destroyGlChildWindow(child);
}

} // namespace lumbra::inline host
