#include "render/font.h"

#include <GL/glu.h>

#include "diag/error_log.h"
#include "platform/text_and_files.h"
#include "render/texture.h"
#include "render/texture_system.h"

namespace
{

bool ReadFontFile(const std::string& fileName, std::string& bytes, std::string& error)
{
    switch (ReadWholeFile(fileName, bytes)) {
    case TWholeFileRead::Read:
        return true;
    case TWholeFileRead::TooLarge:
        // A file this large is not a font; refusing it keeps a damaged or
        // wrong file from filling memory.
        error = "the file is too large for a font";
        return false;
    case TWholeFileRead::ReadFailed:
        error = "the file cannot be read";
        return false;
    case TWholeFileRead::NoSize:
    case TWholeFileRead::CannotOpen:
        break;
    }
    error = "the file cannot be opened";
    return false;
}

} // namespace

TOGL_Font::TOGL_Font(std::int32_t index) : Index(index), CharMap(65536, -1) {}

TOGL_Font::~TOGL_Font() = default;

bool TOGL_Font::LoadFromFile(const std::string& fileName, bool mipmaps)
{
    FileName.clear();
    if (!LoadTGA(fileName, mipmaps) || !LoadData(fileName)) {
        AddToErrorLog("Unable to load: <" + fileName + "> (" + ErrorText + ")", false);
        return false;
    }
    FileName = fileName;
    return true;
}

bool TOGL_Font::LoadTGA(const std::string& fileName, bool mipmaps)
{
    std::string bytes, error;
    TFontPicture picture;
    if (!ReadFontFile(fileName, bytes, error) || !ReadFontPicture(bytes, picture, error)) {
        ErrorText = "TOGL_Font.LoadTGA: " + error;
        return false;
    }
    const GLenum format = picture.BytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    const auto width = static_cast<GLsizei>(picture.Width);
    const auto height = static_cast<GLsizei>(picture.Height);

    // An unregistered texture object owns the GL name, so the name is freed
    // with the font; the font binds it itself, never through the registry.
    Texture = std::make_unique<TOGL_Texture>(Index, nullptr);
    Texture->Width = width;
    Texture->Height = height;
    Texture->Components = static_cast<std::uint8_t>(picture.BytesPerPixel);
    Texture->InternalFormat = static_cast<GLint>(format);
    Texture->Mipmaps = mipmaps;
    Texture->Nearest = !mipmaps;
    glGenTextures(1, &Texture->TextureID);
    TextureID = Texture->TextureID;
    glBindTexture(GL_TEXTURE_2D, TextureID);
    if (BindCache)
        BindCache->SetLastBound(TextureID);
    // Text takes the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // Rows of 3-byte pixels need not be a multiple of 4 bytes long.
    GLint oldAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), width, height, format, GL_UNSIGNED_BYTE,
                          picture.Pixels.data());
        CheckGLError("SOFT_Font - gluBuild2DMipmaps");
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                     picture.Pixels.data());
        CheckGLError("SOFT_Font - glTexSubImage2D");
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    return true;
}

bool TOGL_Font::LoadData(const std::string& fileName)
{
    std::string bytes, error;
    TFontGlyphBlock block;
    if (!ReadFontFile(fileName, bytes, error)) {
        ErrorText = FontNotValidText;
        return false;
    }
    if (!ReadFontGlyphBlock(bytes, block, error)) {
        ErrorText = error;
        return false;
    }
    GlyphCount = static_cast<std::uint32_t>(block.Glyphs.size());
    SpaceWidth = block.SpaceWidth;
    Glyphs = std::move(block.Glyphs);
    CharMap.assign(65536, -1);
    // A later glyph for the same code unit wins.
    for (std::size_t i = 0; i < Glyphs.size(); ++i)
        if (Glyphs[i].Char != 0xFFFF)
            CharMap[Glyphs[i].Char] = static_cast<std::int32_t>(i);
    ErrorText.clear();
    return true;
}

const TOGL_FontGlyph* TOGL_Font::Glyph(char16_t ch) const
{
    const std::int32_t index = CharMap[static_cast<std::uint16_t>(ch)];
    if (index < 0 || static_cast<std::size_t>(index) >= Glyphs.size())
        return nullptr;
    return &Glyphs[static_cast<std::size_t>(index)];
}

float TOGL_Font::TextWidth(std::u16string_view text, float scale) const
{
    float width = 0;
    for (char16_t ch : text) {
        if (ch == u' ')
            width += static_cast<float>(SpaceWidth) * scale;
        else if (const TOGL_FontGlyph* glyph = Glyph(ch))
            width += static_cast<float>(glyph->XOffset + glyph->XAdvance) * scale;
    }
    return width;
}

float TOGL_Font::TextHeight(std::u16string_view text, float scale) const
{
    float height = 0;
    for (char16_t ch : text) {
        if (ch == u' ')
            continue;
        if (const TOGL_FontGlyph* glyph = Glyph(ch))
            height = std::max(height, static_cast<float>(glyph->Height) * scale);
    }
    return height;
}

float TOGL_Font::DrawChar(char16_t ch, float x, float y, float z, float scale) const
{
    if (ch == u' ')
        return x + static_cast<float>(SpaceWidth) * scale;
    const TOGL_FontGlyph* glyph = Glyph(ch);
    if (!glyph)
        return x;
    const float x0 = x + static_cast<float>(glyph->XOffset) * scale;
    const float w = static_cast<float>(glyph->Width) * scale;
    const float h = static_cast<float>(glyph->Height) * scale;
    const auto u0 = static_cast<float>(glyph->U0), u1 = static_cast<float>(glyph->U1);
    // The picture went up bottom row first, so t = 1 - V.
    const auto tTop = static_cast<float>(1.0 - glyph->V0), tBottom = static_cast<float>(1.0 - glyph->V1);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, tBottom);
    glVertex3f(x0, y - h, -z);
    glTexCoord2f(u1, tBottom);
    glVertex3f(x0 + w, y - h, -z);
    glTexCoord2f(u1, tTop);
    glVertex3f(x0 + w, y, -z);
    glTexCoord2f(u0, tTop);
    glVertex3f(x0, y, -z);
    glEnd();
    return x0 + static_cast<float>(glyph->XAdvance) * scale;
}

void TOGL_Font::DrawText(std::u16string_view text, bool centre, float x, float y, float z, float scale)
{
    if (centre)
        x -= TextWidth(text, scale) / 2;
    if (BindOnDraw) {
        glBindTexture(GL_TEXTURE_2D, TextureID);
        // Bound past the registry: tell it, so its cache never believes
        // another texture is still bound.
        if (BindCache)
            BindCache->SetLastBound(TextureID);
    }
    for (char16_t ch : text)
        x = DrawChar(ch, x, y, z, scale);
}
