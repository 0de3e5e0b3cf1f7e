#pragma once
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_and_files.h"
#include "render/font_file.h"

class TOGL_Texture;
class TOGL_TextureSystem;

// One glyph in memory: as the file stores it (V measured from the top of
// the picture).
using TOGL_FontGlyph = TFontGlyph;

// A bitmap font from a ".fnt" file: its picture as a texture and its glyph
// table. Measures and draws UTF-16 text with textured quads in immediate
// mode. Main thread only, with the GL context current.
class TOGL_Font
{
public:
    explicit TOGL_Font(std::int32_t index);
    // Frees the texture (when a context is current).
    ~TOGL_Font();
    TOGL_Font(const TOGL_Font&) = delete;
    TOGL_Font& operator=(const TOGL_Font&) = delete;

    // The picture and then the glyph block; FileName is fileName on success,
    // empty otherwise. A failure is reported to the error log with its reason.
    bool LoadFromFile(const std::string& fileName, bool mipmaps);
    // The picture of the file into a new texture.
    bool LoadTGA(const std::string& fileName, bool mipmaps);
    // The glyph block of the file; ErrorText says why it failed.
    bool LoadData(const std::string& fileName);

    float TextWidth(std::u16string_view text, float scale) const;
    float TextHeight(std::u16string_view text, float scale) const;
    // Y is the top of the glyph row; the quads extend downward at z = -z.
    void DrawText(std::u16string_view text, bool centre, float x, float y, float z, float scale);
    // Draws one character and returns the next pen position.
    float DrawChar(char16_t ch, float x, float y, float z, float scale) const;

    // The glyph of a code unit, null when it has none.
    const TOGL_FontGlyph* Glyph(char16_t ch) const;

    std::int32_t Index = 0;
    std::string FileName;
    std::vector<std::int32_t> CharMap;
    std::vector<TOGL_FontGlyph> Glyphs;
    std::uint32_t GlyphCount = 0;
    GLuint TextureID = 0;
    std::uint32_t SpaceWidth = 0;
    bool BindOnDraw = true;
    // The registry whose bind cache is told of the font's own binds; none: nobody to tell.
    TOGL_TextureSystem* BindCache = nullptr;
    std::string ErrorText;

private:
    std::unique_ptr<TOGL_Texture> Texture;
};

// UTF-8 text as the UTF-16 code units the font draws; text that is not
// valid UTF-8 is taken as Latin-1, byte for byte.
inline std::u16string FontTextFromUtf8(std::string_view text) { return Utf16FromBytes(text); }
