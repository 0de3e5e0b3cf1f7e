#include "scene/back_face_culling.h"

#include <GL/gl.h>

#include "scene/mc_object.h"

BackFaceCulling::~BackFaceCulling()
{
    if (Enabled)
        glDisable(GL_CULL_FACE);
}

void BackFaceCulling::Follow(const TMC_Object_Basic* object)
{
    const bool wanted = object && object->HidesItsBackFaces();
    if (wanted == Enabled)
        return;
    if (wanted)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    Enabled = wanted;
}
