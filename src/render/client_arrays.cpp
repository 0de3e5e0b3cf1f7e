/*
 * Ties GL client array state to an object's lifetime.
 */
#include "render/client_arrays.h"

#include <GL/gl.h>

TClientArrays::TClientArrays(TColours colours) : Colours(colours)
{
    if (Colours == WithColours)
        glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

TClientArrays::~TClientArrays()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Tests the constructor's choice again, so a colour array enabled elsewhere stays on when this
    // object did not ask for it.
    if (Colours == WithColours)
        glDisableClientState(GL_COLOR_ARRAY);
}
