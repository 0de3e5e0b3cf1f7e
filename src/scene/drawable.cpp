#include "scene/drawable.h"

#include <GL/gl.h>

#include "render/client_array_scope.h"
#include "render/texture.h"

namespace lumbra::inline scene {

QuadMesh::QuadMesh(Texture* texture, std::uint8_t scale)
    : texture(texture), scale(scale == 0 ? std::uint8_t{1} : scale)
{
}

QuadMesh::~QuadMesh()
{
    if (displayList != 0)
        glDeleteLists(displayList, 1);
}

void Drawable::drawTurningArraysOn()
{
    const ClientArrayScope arrays(ClientArrayScope::WithColours);
    drawWithArraysOn();
}

void QuadMesh::draw()
{
    if (faces.empty())
        return;
    drawTurningArraysOn();
}

void QuadMesh::drawWithArraysOn()
{
    if (texture)
        texture->bind(GL_TEXTURE_2D, -1);
    if (displayList != 0) {
        glCallList(displayList);
        return;
    }
    if (faces.empty())
        return;

    // Array pointers are client state and run at once; the draws that use
    // them are what the list records.
    const Vertex* first = &faces.front()[0];
    const GLsizei stride = sizeof(Vertex);
    const GLuint list = glGenLists(1);
    if (list != 0) {
        displayList = list;
        glNewList(list, GL_COMPILE);
    }
    glColorPointer(3, GL_FLOAT, stride, &first->colour);
    glVertexPointer(3, GL_FLOAT, stride, &first->position);
    glTexCoordPointer(2, GL_FLOAT, stride, &first->uv);
    for (std::size_t f = 0; f < faces.size(); ++f)
        glDrawArrays(GL_POLYGON, static_cast<GLint>(4 * f), 4);
    if (list != 0) {
        glEndList();
        glCallList(list);
    }
    // Without a list name (no context, or the driver refused) the faces were
    // drawn directly; the next draw tries to build the list again.
}

Vector2f QuadMesh::texCoord(const Vector2i& origin, const Vector2i& extent, float u, float v) const
{
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return Vector2f{u, v};
    const double s = scale;
    const double w = texture->width;
    const double h = texture->height;
    Vector2f result;
    result.x = static_cast<float>((s * origin.x + 0.025 * s + u * (s * extent.x - 0.05 * s)) / w);
    result.y = static_cast<float>((s * origin.y + 0.025 * s + v * (s * extent.y - 0.05 * s)) / h);
    return result;
}

} // namespace lumbra::inline scene
