#include "host/engine_run.h"

#include "engine/engine_setup.h"
#include "platform/child_window.h"
#include "platform/saver_flag.h"
#include "render/ogl_helper.h"

namespace
{
// Shuts a still-running engine down with its context current.
void ShutDownRunningEngine(bool freeLists)
{
    if (!RunningEngine())
        return;
    if (OGLHelper)
        OGLHelper->MakeCurrent();
    EngineShutdown(freeLists);
}
} // namespace

TEngineShutdownGuard::~TEngineShutdownGuard()
{
    try {
        ShutDownRunningEngine(FreeLists);
    } catch (...) {
        // Already unwinding: what could be freed has been, and the entry reports the failure.
    }
}

TOpenGLHelperRelease::~TOpenGLHelperRelease()
{
    delete OGLHelper;
    OGLHelper = nullptr;
}

void EndRunInChildWindow(QWindow*& child)
{
    SetScreensaverRunning(false);
    ShutDownRunningEngine(true);
    if (OGLHelper) {
        // The context goes with the helper, before the window it drew on.
        delete OGLHelper;
        OGLHelper = nullptr;
        DestroyOGLWindow(child);
    }
}
