#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <string>

namespace lumbra::inline render {

class TextureRegistry;

// How the last upload put its pixels into OpenGL.
enum class TextureUpload {
    None,         // no upload yet, or the last one was refused
    BuiltMipmaps, // gluBuild2DMipmaps (Mipmaps with SafeMipmaps)
    Image,        // glTexImage2D: new storage
    SubImage,     // glTexSubImage2D into the existing storage (OptimisedTextures)
};

// One OpenGL texture: its size and upload formats, how it is filtered, and
// how it is uploaded, bound and drawn. Made by TextureRegistry::acquire.
// Every GL call needs the current context (GlView).
class Texture
{
public:
    // owner is the registry whose slot index holds it (null: unregistered,
    // then binds are never cached).
    explicit Texture(std::int32_t index, TextureRegistry* owner = nullptr);
    // Deletes the GL texture when there is one and a context is current.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Uploads pixels: rows bottom row first, tightly packed (unpack alignment 1),
    // components bytes per pixel in the order format names (GL_BGR, GL_BGRA,
    // GL_RGB, GL_RGBA). The owner's switches choose how (an unregistered texture
    // takes the defaults).
    // Sizes below 1, components other than 3 or 4, or no data are reported and
    // change nothing.
    void upload(std::int32_t width, std::int32_t height, std::uint8_t components, GLenum format,
                       GLint internalFormat, const std::uint8_t* data, GLenum target = GL_TEXTURE_2D);

    // Uploads pixels kept in blue, green, red order on little-endian
    // machines: bitsPerPixel 24 (blue, green, red) or 32 (blue, green, red,
    // alpha), rows bottom row first and tightly packed (no row padding).
    // Goes through upload (GL_RGB / GL_RGBA inside). False for another depth.
    bool uploadBgr(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                   const std::uint8_t* bits);

    // Binds id (-1: its own TextureID); skipped when the registry's bind cache
    // says id is bound already.
    void bind(GLenum target = GL_TEXTURE_2D, std::int64_t id = -1);
    // Sets how coordinates outside 0..1 are read (GL_REPEAT for tiling,
    // GL_CLAMP_TO_EDGE so a stretched picture's edges never sample the
    // opposite edge). Binds the texture.
    void setWrap(GLenum mode);
    // Gives one reference back to the registry (nothing when unregistered).
    // The object may be freed by this call.
    void release();
    // The registry name of its slot; empty when unregistered.
    std::string name() const;
    // Draws the texture as a rectangle at z = 0 from (x, y) to (x + w, y + h)
    // showing the source rectangle (srcX, srcY, srcW, srcH) in pixels, srcY
    // counted from the bottom row. A size of 0 takes the texture's size. A
    // texture that was never uploaded draws nothing.
    void draw(GLenum target, double x, double y, double w = 0, double h = 0, double srcX = 0, double srcY = 0,
              double srcW = 0, double srcH = 0);

    std::int32_t index = 0;
    GLuint textureId = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t components = 0;
    GLint internalFormat = 0;
    bool mipmaps = false;
    bool nearest = false;
    TextureRegistry* owner = nullptr;
    TextureUpload lastUpload = TextureUpload::None;
};

// Logs the pending OpenGL error, if any, as context + " - OpenGL ErrorID:" + number
// (without the context part when context is empty). Not fatal.
void checkGlError(const std::string& context);

} // namespace lumbra::inline render
