/*
 * Mirrors the culling state in m_enabled, so OpenGL is called only when the wanted state changes;
 * a null object counts as one that needs culling off.
 */
#include "scene/back_face_culling.h"

#include <GL/gl.h>

#include "scene/drawable.h"

namespace lumbra::inline scene {

BackFaceCulling::~BackFaceCulling()
{
    if (m_enabled)
        glDisable(GL_CULL_FACE);
}

void BackFaceCulling::follow(const Drawable* object)
{
    const bool wanted = object && object->hidesItsBackFaces();
    if (wanted == m_enabled)
        return;
    if (wanted)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    m_enabled = wanted;
}

} // namespace lumbra::inline scene
