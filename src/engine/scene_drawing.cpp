#include "engine/scene_drawing.h"

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "render/camera.h"
#include "render/ogl_helper.h"
#include "render/texture_system.h"

#include <GL/gl.h>

void BlendOn(const TOGL_Helper& view)
{
    if (view.initialised() && !view.multisample())
        glEnable(GL_BLEND);
}

void BlendOff(const TOGL_Helper& view)
{
    if (view.initialised() && !view.multisample())
        glDisable(GL_BLEND);
}

void PlaceCamera(TEngineState& engine, float z)
{
    if (!engine.Camera)
        return;
    engine.Camera->Position = TVector3f{0, 0, z};
    glLoadIdentity();
    engine.Camera->Apply();
}

void SetBindCache(TEngineState& engine, bool enabled)
{
    engine.context.textures->SetBindCache(enabled);
}
