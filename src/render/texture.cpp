/*
 * Uploads 24 or 32 bit pictures into an OpenGL texture and draws them as a textured rectangle.
 * uploadBgr picks the formats and hands the picture to upload, which keeps the size that draw
 * later divides by to turn pixel positions into texture coordinates. Binding goes through the
 * owning registry where there is one, else straight to OpenGL. Uploading, setWrap and draw need a
 * current context, and the last two do nothing until an upload has made a texture name.
 */
#include "render/texture.h"

#include <GL/glu.h>

#include <QOpenGLContext>

#include "diag/error_log.h"
#include "platform/native_gl_surface.h"
#include "render/client_array_scope.h"
#include "render/texture_registry.h"

namespace lumbra::inline render {

void checkGlError(const std::string& context)
{
    // glGetError also clears the flag it returns, so an error left by an earlier call is reported
    // under this context.
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    const std::string number = std::to_string(static_cast<unsigned>(error));
    if (context.empty())
        reportProblem("OpenGL ErrorID:" + number, false);
    else
        reportProblem(context + " - OpenGL ErrorID:" + number, false);
}

// The owner is kept as a plain pointer and used by later binds, so it must outlive them.
Texture::Texture(std::int32_t index, TextureRegistry* owner) : index(index), owner(owner) {}

Texture::~Texture()
{
    // Without a current context the name died with its context already.
    if (textureId != 0 && (QOpenGLContext::currentContext() || nativeGlContextCurrent()))
        glDeleteTextures(1, &textureId);
}

// A rejected picture leaves the texture and its stored size as they were; only lastUpload changes,
// to None.
void Texture::upload(std::int32_t pictureWidth, std::int32_t pictureHeight, std::uint8_t pictureComponents,
                                 GLenum format, GLint pictureInternalFormat, const std::uint8_t* data, GLenum target)
{
    if (pictureWidth < 1 || pictureHeight < 1 || (pictureComponents != 3 && pictureComponents != 4) || !data) {
        reportProblem("UpdateTexture - invalid picture: " + std::to_string(pictureWidth) + " x " +
                          std::to_string(pictureHeight) + ", " + std::to_string(pictureComponents) + " bytes per pixel",
                      false);
        lastUpload = TextureUpload::None;
        return;
    }
    // Must be worked out before the fields below are overwritten and before a name is generated:
    // it tells whether storage of this very size and format exists already.
    const bool changed = !(textureId != 0 && pictureWidth == width && pictureHeight == height && pictureComponents == components &&
                           pictureInternalFormat == internalFormat);
    components = pictureComponents;
    internalFormat = pictureInternalFormat;
    if (textureId == 0) {
        glGenTextures(1, &textureId);
        checkGlError("UpdateTexture glGenTextures");
    }
    bind(target, -1);
    // Each upload puts wrapping back to GL_REPEAT, so a mode chosen with setWrap has to be set
    // again afterwards.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    // Rows are tightly packed whatever the pictureWidth.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const TextureSwitches& switches = owner ? owner->switches() : TextureRegistry::kDefaultTextureSwitches;
    bool uploaded = false;
    if (mipmaps) {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        if (switches.safeMipmaps) {
            // GLU scales and uploads every level itself, so the image calls below are skipped. It
            // is given the component count, 3 or 4, as the internal format, not
            // pictureInternalFormat.
            gluBuild2DMipmaps(target, pictureComponents, pictureWidth, pictureHeight, format, GL_UNSIGNED_BYTE, data);
            checkGlError("UpdateTexture gluBuild2DMipmaps");
            uploaded = true;
            lastUpload = TextureUpload::BuiltMipmaps;
        } else {
            // Set before the image is sent, because the driver rebuilds the smaller levels when
            // level 0 changes.
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        }
    } else {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    }
    if (!uploaded) {
        // glTexSubImage2D can only refill storage that exists and fits. A first picture, or one
        // going from 64 x 64 to 128 x 64, therefore needs glTexImage2D.
        if (changed || !switches.optimisedTextures) {
            glTexImage2D(target, 0, pictureInternalFormat, pictureWidth, pictureHeight, 0, format, GL_UNSIGNED_BYTE, data);
            checkGlError("UpdateTexture glTexImage2D");
            lastUpload = TextureUpload::Image;
        } else {
            glTexSubImage2D(target, 0, 0, 0, pictureWidth, pictureHeight, format, GL_UNSIGNED_BYTE, data);
            checkGlError("UpdateTexture glTexSubImage2D");
            lastUpload = TextureUpload::SubImage;
        }
    }
    bind(target, 0);
    width = pictureWidth;
    height = pictureHeight;
    checkGlError("UpdateTexture");
}

bool Texture::uploadBgr(std::int32_t pictureWidth, std::int32_t pictureHeight, std::int32_t bitsPerPixel,
                             const std::uint8_t* bits)
{
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        reportProblem(
            "UpdateTexture - unsupported depth: " + std::to_string(bitsPerPixel) + " bits per pixel", false);
        return false;
    }
    // upload reports a picture without size or pixels.
    if (bitsPerPixel == 32)
        upload(pictureWidth, pictureHeight, 4, GL_BGRA, GL_RGBA, bits);
    else
        upload(pictureWidth, pictureHeight, 3, GL_BGR, GL_RGB, bits);
    // Repeats upload's own test, the component count being right already. True means the picture
    // was accepted, not that OpenGL raised no error.
    return pictureWidth >= 1 && pictureHeight >= 1 && bits;
}

void Texture::bind(GLenum target, std::int64_t id)
{
    // An id of -1 stands for this texture's own name; 0 unbinds.
    const GLuint name = id == -1 ? textureId : static_cast<GLuint>(id);
    if (owner)
        owner->bindTexture(target, name);
    else
        glBindTexture(target, name);
}

void Texture::setWrap(GLenum mode)
{
    if (textureId == 0)
        return;
    // The texture stays bound afterwards, unlike after upload.
    bind(GL_TEXTURE_2D, -1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(mode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(mode));
}

// Leaves the work to the registry; a texture without an owner or with index -1 is left alone. The
// OpenGL name itself is deleted in the destructor.
void Texture::release()
{
    if (index == -1 || !owner)
        return;
    owner->release(this);
}

std::string Texture::name() const
{
    if (!owner)
        return std::string();
    return owner->entry(index).name;
}

void Texture::draw(GLenum target, double x, double y, double w, double h, double srcX, double srcY,
                        double srcW, double srcH)
{
    // Without an upload there is no size to divide by and nothing to show.
    if (textureId == 0 || width < 1 || height < 1)
        return;
    // A zero size means the whole picture, for the rectangle as well as for the source part.
    if (w == 0)
        w = width;
    if (h == 0)
        h = height;
    if (srcW == 0)
        srcW = width;
    if (srcH == 0)
        srcH = height;
    // With a width of 64, srcX 16 and srcW 32 give s from 0.25 to 0.75. With srcW 0 the full width
    // is taken from srcX on, so s runs to 1.25 and passes the edge, where the wrap mode decides
    // what shows.
    const double s0 = srcX / width;
    const double t0 = srcY / height;
    const double ds = srcW / width;
    const double dt = srcH / height;
    bind(target, -1);
    const GLfloat vertices[12] = {
        static_cast<GLfloat>(x),     static_cast<GLfloat>(y),     0.0f,
        static_cast<GLfloat>(x + w), static_cast<GLfloat>(y),     0.0f,
        static_cast<GLfloat>(x + w), static_cast<GLfloat>(y + h), 0.0f,
        static_cast<GLfloat>(x),     static_cast<GLfloat>(y + h), 0.0f,
    };
    // Same corner order as the vertices: t0 belongs to y, so the first row uploaded lies along y
    // and later rows towards y + h.
    const GLfloat coords[8] = {
        static_cast<GLfloat>(s0), static_cast<GLfloat>(t0),      static_cast<GLfloat>(s0 + ds),
        static_cast<GLfloat>(t0), static_cast<GLfloat>(s0 + ds), static_cast<GLfloat>(t0 + dt),
        static_cast<GLfloat>(s0), static_cast<GLfloat>(t0 + dt),
    };
    const ClientArrayScope arrays(ClientArrayScope::WithoutColours);
    // OpenGL keeps only the addresses of these local arrays and reads them in glDrawArrays, so the
    // draw has to happen before they go out of scope.
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coords);
    glDrawArrays(GL_QUADS, 0, 4);
}

} // namespace lumbra::inline render
