/*
 * Multiplies the camera's view into the current GL matrix.
 */
#include "render/camera.h"

#include <GL/gl.h>

namespace lumbra::inline render {

void Camera::apply() const
{
    // The call nearest the vertices acts first: a point is moved, then turned about y, then about
    // x.
    glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    glTranslatef(-position.x, -position.y, -position.z);
}

} // namespace lumbra::inline render
