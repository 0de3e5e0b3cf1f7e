#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_and_files.h"
#include "render/font_file.h"

namespace lumbra::inline render {

class Texture;
class TextureRegistry;

// A bitmap font from a ".fnt" file: its picture as a texture and its glyph
// table. Measures and draws UTF-16 text with textured quads in immediate
// mode. Main thread only, with the GL context current.
class Font
{
public:
    explicit Font(std::int32_t index);
    // Frees the texture (when a context is current).
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The picture and then the glyph block; the member fileName is the file on success,
    // empty otherwise. A failure is reported to the error log with its reason.
    bool loadFromFile(const std::string& fileName, bool mipmaps);
    // The picture of the file into a new texture.
    bool loadTga(const std::string& fileName, bool mipmaps);
    // The glyph block of the file; errorText says why it failed.
    bool loadData(const std::string& fileName);

    float textWidth(std::u16string_view text, float scale) const;
    float textHeight(std::u16string_view text, float scale) const;
    // Y is the top of the glyph row; the quads extend downward at z = -z.
    void drawText(std::u16string_view text, bool centre, float x, float y, float z, float scale);
    // Draws one character and returns the next pen position.
    float drawChar(char16_t ch, float x, float y, float z, float scale) const;

    // The glyph of a code unit, null when it has none.
    const FontGlyph* glyph(char16_t ch) const;

    std::int32_t index = 0;
    std::string fileName;
    std::vector<std::int32_t> charMap;
    std::vector<FontGlyph> glyphs;
    std::uint32_t glyphCount = 0;
    GLuint textureId = 0;
    std::uint32_t spaceWidth = 0;
    bool bindOnDraw = true;
    // The registry whose bind cache is told of the font's own binds; none: nobody to tell.
    TextureRegistry* bindCache = nullptr;
    std::string errorText;

private:
    std::unique_ptr<Texture> m_texture;
};

// UTF-8 text as the UTF-16 code units the font draws; text that is not
// valid UTF-8 is taken as Latin-1, byte for byte.
inline std::u16string fontTextFromUtf8(std::string_view text) { return utf16FromBytes(text); }

} // namespace lumbra::inline render
