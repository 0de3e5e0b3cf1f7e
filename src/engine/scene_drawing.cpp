/*
 * Holds the steps scene draw functions share: they place the camera, switch blending and the bind
 * cache on around their drawing, and switch both off again.
 */
#include "engine/scene_drawing.h"

#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "render/camera.h"
#include "render/gl_view.h"
#include "render/texture_registry.h"

#include <GL/gl.h>

namespace lumbra::inline engine {

void blendOn(const GlView& view)
{
    if (view.initialised() && !view.multisample())
        glEnable(GL_BLEND);
}

void blendOff(const GlView& view)
{
    if (view.initialised() && !view.multisample())
        glDisable(GL_BLEND);
}

void placeCamera(EngineState& engine, float z)
{
    if (!engine.camera)
        return;
    engine.camera->position = Vector3f{0, 0, z};
    // Discards earlier transforms, so a scene's own scaling and rotation must come after
    // placeCamera.
    glLoadIdentity();
    engine.camera->apply();
}

void setBindCache(EngineState& engine, bool enabled)
{
    engine.context.textures->setBindCache(enabled);
}

} // namespace lumbra::inline engine
