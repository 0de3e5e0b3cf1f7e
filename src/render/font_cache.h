#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/font.h"

namespace lumbra::inline render {

struct SharedFont {
    std::unique_ptr<Font> font;
    std::int32_t refCount = 0;
};

// Finds fonts by name in one folder and shares them: a font asked for again
// is not loaded again. Frees every font when it goes.
class FontCache
{
public:
    // bindCache: the registry each font tells of its binds (may be none).
    explicit FontCache(std::string folder, TextureRegistry* bindCache = nullptr);
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The font name (the file folder + name + ".fnt"), loaded on first use;
    // null when it cannot be found or loaded, with lastError saying so.
    Font* font(const std::string& name);
    // The first slot whose font came from fileName, ignoring case; -1 when none.
    std::int32_t findFont(const std::string& fileName) const;
    // The first slot without a font; the list grows by one when all are used.
    std::int32_t findFreeSlot();
    // Loads the file into a free slot (without mipmaps); null when it fails.
    Font* loadFont(const std::string& fileName);

    std::vector<SharedFont> fonts;
    std::string folder;
    std::string lastError;

private:
    TextureRegistry* m_bindCache;
};

} // namespace lumbra::inline render
