/*
 * Looks a font up by path among those already loaded and reads its file only when none matches. A
 * repeated request raises the entry's count, while a first load starts it at 1. A failed load
 * leaves its slot empty for later use.
 */
#include "render/font_manager.h"

#include "platform/app_paths.h"
#include "settings/text_encoding.h"

TOGL_FontManager::TOGL_FontManager(std::string folder, TOGL_TextureSystem* bindCache)
    : Folder(std::move(folder)), BindCache(bindCache)
{
}

TOGL_Font* TOGL_FontManager::GetFont(const std::string& name)
{
    std::string path;
    // A name that already starts with the folder, ignoring case, gets no second one in front: with
    // Folder "fonts/", "Fonts/menu" becomes "Fonts/menu.fnt".
    if (name.size() >= Folder.size() &&
        SameTextAscii(name.substr(0, Folder.size()), Folder))
        path = name + ".fnt";
    else
        path = WithTrailingSlash(Folder) + name + ".fnt";
    LastError = "Unable To Find Font - " + path;

    TOGL_Font* result = nullptr;
    const std::int32_t found = FindFont(path);
    if (found >= 0) {
        TOGL_FontEntry& entry = Fonts[static_cast<std::size_t>(found)];
        entry.RefCount += 1;
        result = entry.Font.get();
    } else if (FileExists(path)) {
        result = LoadFont(path);
    }
    if (result)
        LastError.clear();
    return result;
}

std::int32_t TOGL_FontManager::FindFont(const std::string& fileName) const
{
    for (std::size_t i = 0; i < Fonts.size(); ++i)
        if (Fonts[i].Font && SameTextAscii(Fonts[i].Font->FileName, fileName))
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t TOGL_FontManager::FindFreeSlot()
{
    for (std::size_t i = 0; i < Fonts.size(); ++i)
        if (!Fonts[i].Font)
            return static_cast<std::int32_t>(i);
    // Growing the list may move the entries, but each font stays where it is behind its
    // unique_ptr, so pointers handed out earlier remain valid.
    Fonts.emplace_back();
    return static_cast<std::int32_t>(Fonts.size() - 1);
}

TOGL_Font* TOGL_FontManager::LoadFont(const std::string& fileName)
{
    const std::int32_t slot = FindFreeSlot();
    auto font = std::make_unique<TOGL_Font>(slot);
    font->BindCache = BindCache;
    if (!font->LoadFromFile(fileName, false))
        return nullptr;
    TOGL_FontEntry& entry = Fonts[static_cast<std::size_t>(slot)];
    entry.Font = std::move(font);
    entry.RefCount = 1;
    return entry.Font.get();
}
