#include "host/engine_run.h"

#include "engine/engine_setup.h"
#include "platform/saver_flag.h"
#include "render/ogl_helper.h"

TEngineShutdownGuard::~TEngineShutdownGuard()
{
    if (!RunningEngine())
        return;
    try {
        if (OGLHelper)
            OGLHelper->MakeCurrent();
        EngineShutdown(FreeLists);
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
    if (RunningEngine()) {
        if (OGLHelper)
            OGLHelper->MakeCurrent();
        EngineShutdown(true);
    }
    if (OGLHelper) {
        DestroyOGLWindow(child, OGLHelper->Window, OGLHelper->Context);
        delete OGLHelper;
        OGLHelper = nullptr;
    }
}
