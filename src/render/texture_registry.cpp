/*
 * Keeps textures in a list of slots and cuts out repeated binds. acquire shares the texture a name
 * already has, or fills the first free slot and appends one only when none is free; release counts
 * down and deletes at zero. A released slot stays in the list, so the index stored in each
 * remaining texture keeps pointing at its own entry. bindTexture records what it bound through
 * setLastBound, and both places that delete a texture call forgetBound first.
 */
#include "render/texture_registry.h"

#include "settings/text_encoding.h"

namespace lumbra::inline render {

TextureRegistry::~TextureRegistry()
{
    clear();
}

std::int32_t TextureRegistry::find(const std::string& name) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const TextureEntry& item = m_entries[i];
        // A freed slot keeps its old name, so the texture must be tested before the name is
        // compared.
        if (item.texture && !item.unique && sameTextAscii(item.name, name))
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t TextureRegistry::findFreeSlot() const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].texture && m_entries[i].refCount == 0)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

Texture* TextureRegistry::acquire(const std::string& name, bool unique)
{
    const std::int32_t found = unique ? -1 : find(name);
    if (found >= 0) {
        TextureEntry& item = m_entries[static_cast<std::size_t>(found)];
        ++item.refCount;
        return item.texture;
    }
    std::int32_t slot = findFreeSlot();
    if (slot < 0) {
        m_entries.emplace_back();
        slot = static_cast<std::int32_t>(m_entries.size() - 1);
    }
    // Taken only once the list has its final size: emplace_back may move the entries and leave an
    // earlier reference dangling.
    TextureEntry& item = m_entries[static_cast<std::size_t>(slot)];
    item.refCount = 1;
    item.name = name;
    // The texture stores its slot number, which release later uses to reach this entry without a
    // search.
    item.texture = new Texture(slot, this);
    item.unique = unique;
    return item.texture;
}

void TextureRegistry::release(Texture* texture)
{
    if (!texture)
        return;
    const std::int32_t i = texture->index;
    if (i < 0 || static_cast<std::size_t>(i) >= m_entries.size())
        return;
    TextureEntry& item = m_entries[static_cast<std::size_t>(i)];
    // Only the texture that owns the slot may give a reference back to it.
    if (item.refCount == 0 || item.texture != texture)
        return;
    --item.refCount;
    if (item.refCount == 0) {
        // Must come before the delete, because the id is read from the texture.
        forgetBound(texture->textureId);
        delete item.texture;
        item.texture = nullptr;
    }
}

TextureEntry TextureRegistry::entry(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_entries.size())
        return TextureEntry{};
    return m_entries[static_cast<std::size_t>(index)];
}

void TextureRegistry::clear()
{
    for (TextureEntry& item : m_entries) {
        if (item.texture) {
            forgetBound(item.texture->textureId);
            delete item.texture;
            item.texture = nullptr;
        }
    }
    m_entries.clear();
}

void TextureRegistry::setLastBound(std::int64_t id)
{
    // With caching off, -1 is stored, which no GLuint widened to 64 bits can equal.
    m_lastBound = m_cacheBinds ? id : -1;
}

void TextureRegistry::setBindCache(bool enabled)
{
    m_cacheBinds = enabled;
    m_lastBound = 0;
}

void TextureRegistry::bindTexture(GLenum target, GLuint id)
{
    if (m_cacheBinds && static_cast<std::int64_t>(id) == m_lastBound)
        return;
    glBindTexture(target, id);
    ++m_bindCalls;
    setLastBound(id);
}

void TextureRegistry::forgetBound(GLuint id)
{
    // A deleted texture's name can be handed out again by glGenTextures; a
    // cache still holding it would then skip the bind of the new texture.
    // Deleting a bound texture leaves name 0 bound.
    if (m_cacheBinds && id != 0 && m_lastBound == static_cast<std::int64_t>(id))
        m_lastBound = 0;
}

} // namespace lumbra::inline render
