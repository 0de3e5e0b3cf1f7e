/*
 * Loads a bitmap font and draws text with it as textured quads. One file supplies both halves:
 * loadTga() turns its picture into a GL texture and loadData() reads its glyph table. charMap
 * leads from a UTF-16 code unit to a slot in glyphs, and measuring and drawing both look
 * characters up through glyph(). Loading and drawing need a current GL context; measuring does
 * not.
 */
#include "render/font.h"

#include <GL/glu.h>

#include "diag/error_log.h"
#include "platform/text_and_files.h"
#include "render/texture.h"
#include "render/texture_registry.h"

namespace lumbra::inline render {

namespace
{

bool readFontFile(const std::string& fileName, std::string& bytes, std::string& error)
{
    switch (readWholeFile(fileName, bytes)) {
    case WholeFileStatus::Read:
        return true;
    case WholeFileStatus::TooLarge:
        // A file this large is not a font; refusing it keeps a damaged or
        // wrong file from filling memory.
        error = "the file is too large for a font";
        return false;
    case WholeFileStatus::ReadFailed:
        error = "the file cannot be read";
        return false;
    case WholeFileStatus::NoSize:
    case WholeFileStatus::CannotOpen:
        break;
    }
    error = "the file cannot be opened";
    return false;
}

} // namespace

// One entry for each possible 16-bit code unit, with -1 for "no glyph", so a lookup needs no range
// check on the character and works before a font is loaded.
Font::Font(std::int32_t index) : index(index), charMap(65536, -1) {}

Font::~Font() = default;

bool Font::loadFromFile(const std::string& path, bool mipmaps)
{
    // Cleared first, so a name is present only after both halves have loaded.
    fileName.clear();
    if (!loadTga(path, mipmaps) || !loadData(path)) {
        reportProblem("Unable to load: <" + path + "> (" + errorText + ")", false);
        return false;
    }
    fileName = path;
    return true;
}

bool Font::loadTga(const std::string& path, bool mipmaps)
{
    std::string bytes, error;
    FontPicture picture;
    if (!readFontFile(path, bytes, error) || !readFontPicture(bytes, picture, error)) {
        errorText = "TOGL_Font.LoadTGA: " + error;
        return false;
    }
    const GLenum format = picture.bytesPerPixel == 4 ? GL_RGBA : GL_RGB;
    const auto width = static_cast<GLsizei>(picture.width);
    const auto height = static_cast<GLsizei>(picture.height);

    // An unregistered texture object owns the GL name, so the name is freed
    // with the font; the font binds it itself, never through the registry.
    m_texture = std::make_unique<Texture>(index, nullptr);
    m_texture->width = width;
    m_texture->height = height;
    m_texture->components = static_cast<std::uint8_t>(picture.bytesPerPixel);
    m_texture->internalFormat = static_cast<GLint>(format);
    m_texture->mipmaps = mipmaps;
    m_texture->nearest = !mipmaps;
    glGenTextures(1, &m_texture->textureId);
    textureId = m_texture->textureId;
    glBindTexture(GL_TEXTURE_2D, textureId);
    if (bindCache)
        bindCache->setLastBound(textureId);
    // Text takes the current colour.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    // Rows of 3-byte pixels need not be a multiple of 4 bytes long.
    GLint oldAlignment = 4;
    // The old value is put back after the upload, because this setting is shared by later texture
    // uploads in the context.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldAlignment);
    // A row of 5 RGB pixels is 15 bytes; at an alignment of 4, GL would step 16 bytes to the next
    // row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmaps) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // GLU scales the picture to sizes GL accepts and builds each smaller level, which the
        // mipmap filter needs to be complete.
        gluBuild2DMipmaps(GL_TEXTURE_2D, static_cast<GLint>(format), width, height, format, GL_UNSIGNED_BYTE,
                          picture.pixels.data());
        checkGlError("SOFT_Font - gluBuild2DMipmaps");
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // GL's default minifying filter expects mipmaps; with just level 0 present the texture
        // would be incomplete, so a filter without them is set.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                     picture.pixels.data());
        checkGlError("SOFT_Font - glTexSubImage2D");
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldAlignment);
    return true;
}

bool Font::loadData(const std::string& path)
{
    std::string bytes, error;
    GlyphTable block;
    if (!readFontFile(path, bytes, error)) {
        errorText = kFontNotValidText;
        return false;
    }
    // Parsed into a local table, so a bad file leaves the current glyphs and charMap as they were.
    if (!readGlyphTable(bytes, block, error)) {
        errorText = error;
        return false;
    }
    // The count must be read before the glyphs are moved out of the block.
    glyphCount = static_cast<std::uint32_t>(block.glyphs.size());
    spaceWidth = block.spaceWidth;
    glyphs = std::move(block.glyphs);
    // Entries from an earlier load are wiped, as their slots may mean other glyphs now. A glyph
    // whose character is 0xFFFF gets no entry. If slots 3 and 9 both hold 'A' (65), charMap[65]
    // ends as 9.
    charMap.assign(65536, -1);
    // A later glyph for the same code unit wins.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i].character != 0xFFFF)
            charMap[glyphs[i].character] = static_cast<std::int32_t>(i);
    errorText.clear();
    return true;
}

// The pointer leads into glyphs and is valid until the next successful load replaces them. Null
// means the font lacks the character.
const FontGlyph* Font::glyph(char16_t ch) const
{
    const std::int32_t slot = charMap[static_cast<std::uint16_t>(ch)];
    if (slot < 0 || static_cast<std::size_t>(slot) >= glyphs.size())
        return nullptr;
    return &glyphs[static_cast<std::size_t>(slot)];
}

// Adds up the same steps that drawChar() takes, so centring agrees with what is drawn. At scale 2,
// a glyph with offset 1 and advance 9 adds 20; a character without a glyph adds nothing.
float Font::textWidth(std::u16string_view text, float scale) const
{
    float width = 0;
    for (char16_t ch : text) {
        if (ch == u' ')
            width += static_cast<float>(spaceWidth) * scale;
        else if (const FontGlyph* found = glyph(ch))
            width += static_cast<float>(found->xOffset + found->xAdvance) * scale;
    }
    return width;
}

// The height of the tallest glyph in the text, and 0 when the text is empty or has only spaces.
float Font::textHeight(std::u16string_view text, float scale) const
{
    float height = 0;
    for (char16_t ch : text) {
        if (ch == u' ')
            continue;
        if (const FontGlyph* found = glyph(ch))
            height = std::max(height, static_cast<float>(found->height) * scale);
    }
    return height;
}

// Draws one glyph with its top edge at y and returns the x where the next one starts. The font's
// texture must already be bound. A space moves on without a quad, and a missing glyph leaves x
// unchanged.
float Font::drawChar(char16_t ch, float x, float y, float z, float scale) const
{
    if (ch == u' ')
        return x + static_cast<float>(spaceWidth) * scale;
    const FontGlyph* found = glyph(ch);
    if (!found)
        return x;
    const float x0 = x + static_cast<float>(found->xOffset) * scale;
    const float w = static_cast<float>(found->width) * scale;
    const float h = static_cast<float>(found->height) * scale;
    const auto u0 = static_cast<float>(found->u0), u1 = static_cast<float>(found->u1);
    // The picture went up bottom row first, so t = 1 - V.
    const auto tTop = static_cast<float>(1.0 - found->v0), tBottom = static_cast<float>(1.0 - found->v1);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, tBottom);
    // z is a distance into the screen: GL looks along negative z, so the sign is turned here.
    glVertex3f(x0, y - h, -z);
    glTexCoord2f(u1, tBottom);
    glVertex3f(x0 + w, y - h, -z);
    glTexCoord2f(u1, tTop);
    glVertex3f(x0 + w, y, -z);
    glTexCoord2f(u0, tTop);
    glVertex3f(x0, y, -z);
    glEnd();
    return x0 + static_cast<float>(found->xAdvance) * scale;
}

void Font::drawText(std::u16string_view text, bool centre, float x, float y, float z, float scale)
{
    // Half the width goes to each side of x: text 60 wide centred on 100 starts at 70.
    if (centre)
        x -= textWidth(text, scale) / 2;
    // With bindOnDraw off, the caller must have bound this font's texture.
    if (bindOnDraw) {
        glBindTexture(GL_TEXTURE_2D, textureId);
        // Bound past the registry: tell it, so its cache never believes
        // another texture is still bound.
        if (bindCache)
            bindCache->setLastBound(textureId);
    }
    for (char16_t ch : text)
        x = drawChar(ch, x, y, z, scale);
}

} // namespace lumbra::inline render
