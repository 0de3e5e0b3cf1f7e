/*
 * Shares textures by name through reference-counted slots and skips binds that would change
 * nothing. AddTexture tries Find, then FindFreeSlot, then grows Items; ReleaseTexture goes back
 * from a texture to its slot through Index and deletes at zero. Slots are emptied rather than
 * erased, so indices stay valid until Clear drops the whole list. LastBound is shared by
 * BindTexture, which compares and updates it, and ForgetBound, which resets it ahead of a
 * deletion.
 */
#include "render/texture_system.h"

#include "settings/text_encoding.h"

TOGL_TextureSystem::~TOGL_TextureSystem()
{
    Clear();
}

std::int32_t TOGL_TextureSystem::Find(const std::string& name) const
{
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const TTSItem& item = Items[i];
        if (item.Texture && !item.Unique && SameTextAscii(item.Name, name))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t TOGL_TextureSystem::FindFreeSlot() const
{
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (!Items[i].Texture && Items[i].RefCount == 0)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

TOGL_Texture* TOGL_TextureSystem::AddTexture(const std::string& name, bool unique)
{
    // A unique request skips the search, so it gets its own texture even when the name is already
    // in use.
    const std::int32_t found = unique ? -1 : Find(name);
    if (found >= 0) {
        TTSItem& item = Items[static_cast<std::size_t>(found)];
        ++item.RefCount;
        return item.Texture;
    }
    std::int32_t slot = FindFreeSlot();
    if (slot < 0) {
        Items.emplace_back();
        slot = static_cast<std::int32_t>(Items.size() - 1);
    }
    // This reference is made after any growth of Items, since emplace_back can relocate the items.
    TTSItem& item = Items[static_cast<std::size_t>(slot)];
    item.RefCount = 1;
    item.Name = name;
    item.Texture = new TOGL_Texture(slot, this);
    item.Unique = unique;
    return item.Texture;
}

void TOGL_TextureSystem::ReleaseTexture(TOGL_Texture* texture)
{
    if (!texture)
        return;
    const std::int32_t i = texture->Index;
    if (i < 0 || static_cast<std::size_t>(i) >= Items.size())
        return;
    TTSItem& item = Items[static_cast<std::size_t>(i)];
    // Only the texture that owns the slot may give a reference back to it.
    if (item.RefCount == 0 || item.Texture != texture)
        return;
    --item.RefCount;
    if (item.RefCount == 0) {
        // TextureID has to be read while the texture still exists, so the cache is reset before
        // the delete.
        ForgetBound(texture->TextureID);
        delete item.Texture;
        item.Texture = nullptr;
    }
}

TTSItem TOGL_TextureSystem::GetItem(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Items.size())
        return TTSItem{};
    return Items[static_cast<std::size_t>(index)];
}

void TOGL_TextureSystem::Clear()
{
    for (TTSItem& item : Items) {
        if (item.Texture) {
            ForgetBound(item.Texture->TextureID);
            delete item.Texture;
            item.Texture = nullptr;
        }
    }
    // Drops the slots too, so the next AddTexture starts again at index 0.
    Items.clear();
}

void TOGL_TextureSystem::SetLastBound(std::int64_t id)
{
    LastBound = CacheBinds ? id : -1;
}

void TOGL_TextureSystem::SetBindCache(bool enabled)
{
    CacheBinds = enabled;
    LastBound = 0;
}

void TOGL_TextureSystem::BindTexture(GLenum target, GLuint id)
{
    // With caching on, binding 5 twice in a row makes one GL call and raises BindCalls by one.
    if (CacheBinds && static_cast<std::int64_t>(id) == LastBound)
        return;
    glBindTexture(target, id);
    ++BindCalls;
    SetLastBound(id);
}

void TOGL_TextureSystem::ForgetBound(GLuint id)
{
    // A deleted texture's name can be handed out again by glGenTextures; a
    // cache still holding it would then skip the bind of the new texture.
    // Deleting a bound texture leaves name 0 bound.
    if (CacheBinds && id != 0 && LastBound == static_cast<std::int64_t>(id))
        LastBound = 0;
}
