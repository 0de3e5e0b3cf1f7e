#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/font.h"

struct TOGL_FontEntry {
    std::unique_ptr<TOGL_Font> Font;
    std::int32_t RefCount = 0;
};

// Finds fonts by name in one folder and shares them: a font asked for again
// is not loaded again. Frees every font when it goes.
class TOGL_FontManager
{
public:
    // bindCache: the registry each font tells of its binds (may be none).
    explicit TOGL_FontManager(std::string folder, TOGL_TextureSystem* bindCache = nullptr);
    TOGL_FontManager(const TOGL_FontManager&) = delete;
    TOGL_FontManager& operator=(const TOGL_FontManager&) = delete;

    // The font Name (the file Folder + Name + ".fnt"), loaded on first use;
    // null when it cannot be found or loaded, with LastError saying so.
    TOGL_Font* GetFont(const std::string& name);
    // The first slot whose font came from fileName, ignoring case; -1 when none.
    std::int32_t FindFont(const std::string& fileName) const;
    // The first slot without a font; the list grows by one when all are used.
    std::int32_t FindFreeSlot();
    // Loads the file into a free slot (without mipmaps); null when it fails.
    TOGL_Font* LoadFont(const std::string& fileName);

    std::vector<TOGL_FontEntry> Fonts;
    std::string Folder;
    std::string LastError;

private:
    TOGL_TextureSystem* BindCache;
};
