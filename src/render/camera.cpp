#include "render/camera.h"

#include <GL/gl.h>

void TCamera::Apply() const
{
    glRotatef(Rotation.X, 1.0f, 0.0f, 0.0f);
    glRotatef(Rotation.Y, 0.0f, 1.0f, 0.0f);
    glTranslatef(-Position.X, -Position.Y, -Position.Z);
}
