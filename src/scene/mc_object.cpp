#include "scene/mc_object.h"

#include <GL/gl.h>

#include "render/client_arrays.h"
#include "render/texture.h"

TMC_Object::TMC_Object(TOGL_Texture* texture, std::uint8_t scale)
    : Texture(texture), Scale(scale == 0 ? std::uint8_t{1} : scale)
{
}

TMC_Object::~TMC_Object()
{
    if (DisplayList != 0)
        glDeleteLists(DisplayList, 1);
}

void TMC_Object_Basic::RenderListWithArrays()
{
    const TClientArrays arrays(TClientArrays::WithColours);
    RenderList();
}

void TMC_Object::Render()
{
    if (Faces.empty())
        return;
    RenderListWithArrays();
}

void TMC_Object::RenderList()
{
    if (Texture)
        Texture->Bind(GL_TEXTURE_2D, -1);
    if (DisplayList != 0) {
        glCallList(DisplayList);
        return;
    }
    if (Faces.empty())
        return;

    // Array pointers are client state and run at once; the draws that use
    // them are what the list records.
    const TMC_Vertex* first = &Faces.front()[0];
    const GLsizei stride = sizeof(TMC_Vertex);
    const GLuint list = glGenLists(1);
    if (list != 0) {
        DisplayList = list;
        glNewList(list, GL_COMPILE);
    }
    glColorPointer(3, GL_FLOAT, stride, &first->Colour);
    glVertexPointer(3, GL_FLOAT, stride, &first->Position);
    glTexCoordPointer(2, GL_FLOAT, stride, &first->UV);
    for (std::size_t f = 0; f < Faces.size(); ++f)
        glDrawArrays(GL_POLYGON, static_cast<GLint>(4 * f), 4);
    if (list != 0) {
        glEndList();
        glCallList(list);
    }
    // Without a list name (no context, or the driver refused) the faces were
    // drawn directly; the next draw tries to build the list again.
}

TVector2f TMC_Object::TexCoord(const TVector2i& origin, const TVector2i& extent, float u, float v) const
{
    if (!Texture || Texture->Width <= 0 || Texture->Height <= 0)
        return TVector2f{u, v};
    const double s = Scale;
    const double w = Texture->Width;
    const double h = Texture->Height;
    TVector2f result;
    result.X = static_cast<float>((s * origin.X + 0.025 * s + u * (s * extent.X - 0.05 * s)) / w);
    result.Y = static_cast<float>((s * origin.Y + 0.025 * s + v * (s * extent.Y - 0.05 * s)) / h);
    return result;
}
