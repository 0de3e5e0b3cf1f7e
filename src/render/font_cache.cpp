/*
 * Turns a font name into a path, then hands back the font already held for that path or loads the
 * file if it exists. The slot list is the shared state: a slot without a font is free, and a
 * slot's position is the index its font is built with. Returned pointers are borrowed, since the
 * slot keeps ownership.
 */
#include "render/font_cache.h"

#include "platform/app_paths.h"
#include "settings/text_encoding.h"

namespace lumbra::inline render {

FontCache::FontCache(std::string folder, TextureRegistry* bindCache)
    : folder(std::move(folder)), m_bindCache(bindCache)
{
}

Font* FontCache::font(const std::string& name)
{
    std::string path;
    if (name.size() >= folder.size() &&
        sameTextAscii(name.substr(0, folder.size()), folder))
        path = name + ".fnt";
    else
        path = withTrailingSlash(folder) + name + ".fnt";
    // Set before the search, so a missing file and a failed load both leave this text; only
    // success clears it.
    lastError = "Unable To Find Font - " + path;

    Font* result = nullptr;
    const std::int32_t found = findFont(path);
    if (found >= 0) {
        SharedFont& entry = fonts[static_cast<std::size_t>(found)];
        entry.refCount += 1;
        result = entry.font.get();
    } else if (fileExists(path)) {
        result = loadFont(path);
    }
    if (result)
        lastError.clear();
    return result;
}

std::int32_t FontCache::findFont(const std::string& fileName) const
{
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].font && sameTextAscii(fonts[i].font->fileName, fileName))
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t FontCache::findFreeSlot()
{
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (!fonts[i].font)
            return static_cast<std::int32_t>(i);
    fonts.emplace_back();
    return static_cast<std::int32_t>(fonts.size() - 1);
}

Font* FontCache::loadFont(const std::string& fileName)
{
    const std::int32_t slot = findFreeSlot();
    auto font = std::make_unique<Font>(slot);
    font->bindCache = m_bindCache;
    if (!font->loadFromFile(fileName, false))
        return nullptr;
    // Filled only after a successful load, so a failure leaves the slot free for the next
    // findFreeSlot.
    SharedFont& entry = fonts[static_cast<std::size_t>(slot)];
    entry.font = std::move(font);
    entry.refCount = 1;
    return entry.font.get();
}

} // namespace lumbra::inline render
