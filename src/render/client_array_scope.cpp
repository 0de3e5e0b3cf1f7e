/*
 * Enables the GL client arrays on construction and disables the same ones on destruction.
 */
#include "render/client_array_scope.h"

#include <GL/gl.h>

namespace lumbra::inline render {

ClientArrayScope::ClientArrayScope(Colours colours) : m_colours(colours)
{
    if (m_colours == WithColours)
        glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

ClientArrayScope::~ClientArrayScope()
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // The stored choice keeps a scope without colours from switching off a colour array it did not
    // enable.
    if (m_colours == WithColours)
        glDisableClientState(GL_COLOR_ARRAY);
}

} // namespace lumbra::inline render
