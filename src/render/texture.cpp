#include "render/texture.h"

#include <GL/glu.h>

#include <QOpenGLContext>

#include "diag/error_log.h"
#include "render/client_arrays.h"
#include "render/texture_system.h"

void CheckGLError(const std::string& context)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    const std::string number = std::to_string(static_cast<unsigned>(error));
    if (context.empty())
        AddToErrorLog("OpenGL ErrorID:" + number, false);
    else
        AddToErrorLog(context + " - OpenGL ErrorID:" + number, false);
}

TOGL_Texture::TOGL_Texture(std::int32_t index, TOGL_TextureSystem* owner) : Index(index), Owner(owner) {}

TOGL_Texture::~TOGL_Texture()
{
    // Without a current context the name died with its context already.
    if (TextureID != 0 && QOpenGLContext::currentContext())
        glDeleteTextures(1, &TextureID);
}

void TOGL_Texture::UpdateTexture(std::int32_t width, std::int32_t height, std::uint8_t components,
                                 GLenum format, GLint internalFormat, const std::uint8_t* data, GLenum target)
{
    if (width < 1 || height < 1 || (components != 3 && components != 4) || !data) {
        AddToErrorLog("UpdateTexture - invalid picture: " + std::to_string(width) + " x " +
                          std::to_string(height) + ", " + std::to_string(components) + " bytes per pixel",
                      false);
        LastUpload = TTextureUpload::None;
        return;
    }
    const bool changed = !(TextureID != 0 && width == Width && height == Height && components == Components &&
                           internalFormat == InternalFormat);
    Components = components;
    InternalFormat = internalFormat;
    if (TextureID == 0) {
        glGenTextures(1, &TextureID);
        CheckGLError("UpdateTexture glGenTextures");
    }
    Bind(target, -1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, Nearest ? GL_NEAREST : GL_LINEAR);
    // Rows are tightly packed whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureSwitches& switches = Owner ? Owner->switches() : TOGL_TextureSystem::DefaultTextureSwitches;
    bool uploaded = false;
    if (Mipmaps) {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        Nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        if (switches.safeMipmaps) {
            gluBuild2DMipmaps(target, components, width, height, format, GL_UNSIGNED_BYTE, data);
            CheckGLError("UpdateTexture gluBuild2DMipmaps");
            uploaded = true;
            LastUpload = TTextureUpload::BuiltMipmaps;
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        }
    } else {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, Nearest ? GL_NEAREST : GL_LINEAR);
    }
    if (!uploaded) {
        if (changed || !switches.optimisedTextures) {
            glTexImage2D(target, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, data);
            CheckGLError("UpdateTexture glTexImage2D");
            LastUpload = TTextureUpload::Image;
        } else {
            glTexSubImage2D(target, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, data);
            CheckGLError("UpdateTexture glTexSubImage2D");
            LastUpload = TTextureUpload::SubImage;
        }
    }
    Bind(target, 0);
    Width = width;
    Height = height;
    CheckGLError("UpdateTexture");
}

bool TOGL_Texture::UploadBGR(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                             const std::uint8_t* bits)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        AddToErrorLog(
            "UpdateTexture - unsupported depth: " + std::to_string(bitsPerPixel) + " bits per pixel", false);
        return false;
    }
    // UpdateTexture reports a picture without size or pixels.
    if (bitsPerPixel == 32)
        UpdateTexture(width, height, 4, GL_BGRA, GL_RGBA, bits);
    else
        UpdateTexture(width, height, 3, GL_BGR, GL_RGB, bits);
    return width >= 1 && height >= 1 && bits;
}

void TOGL_Texture::Bind(GLenum target, std::int64_t id)
{
    const GLuint name = id == -1 ? TextureID : static_cast<GLuint>(id);
    if (Owner)
        Owner->BindTexture(target, name);
    else
        glBindTexture(target, name);
}

void TOGL_Texture::SetWrap(GLenum mode)
{
    if (TextureID == 0)
        return;
    Bind(GL_TEXTURE_2D, -1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(mode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(mode));
}

void TOGL_Texture::Release()
{
    if (Index == -1 || !Owner)
        return;
    Owner->ReleaseTexture(this);
}

std::string TOGL_Texture::GetName() const
{
    if (!Owner)
        return std::string();
    return Owner->GetItem(Index).Name;
}

void TOGL_Texture::Draw(GLenum target, double x, double y, double w, double h, double srcX, double srcY,
                        double srcW, double srcH)
{
    // Without an upload there is no size to divide by and nothing to show.
    if (TextureID == 0 || Width < 1 || Height < 1)
        return;
    if (w == 0)
        w = Width;
    if (h == 0)
        h = Height;
    if (srcW == 0)
        srcW = Width;
    if (srcH == 0)
        srcH = Height;
    const double s0 = srcX / Width;
    const double t0 = srcY / Height;
    const double ds = srcW / Width;
    const double dt = srcH / Height;
    Bind(target, -1);
    const GLfloat vertices[12] = {
        static_cast<GLfloat>(x),     static_cast<GLfloat>(y),     0.0f,
        static_cast<GLfloat>(x + w), static_cast<GLfloat>(y),     0.0f,
        static_cast<GLfloat>(x + w), static_cast<GLfloat>(y + h), 0.0f,
        static_cast<GLfloat>(x),     static_cast<GLfloat>(y + h), 0.0f,
    };
    const GLfloat coords[8] = {
        static_cast<GLfloat>(s0), static_cast<GLfloat>(t0),      static_cast<GLfloat>(s0 + ds),
        static_cast<GLfloat>(t0), static_cast<GLfloat>(s0 + ds), static_cast<GLfloat>(t0 + dt),
        static_cast<GLfloat>(s0), static_cast<GLfloat>(t0 + dt),
    };
    const TClientArrays arrays(TClientArrays::WithoutColours);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_QUADS, 0, 4);
}
