#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/texture.h"
#include "settings/texture_switches.h"

namespace lumbra::inline render {

// One registry entry. Texture is owned by the registry; null in a free slot.
struct TextureEntry {
    std::string name;
    std::int32_t refCount = 0;
    bool unique = false;
    Texture* texture = nullptr;
};

// Owns every texture, finds them by name ignoring letter case and counts
// their holders, so a picture used by many objects is uploaded once and freed
// with its last holder. Remembers the last bound texture while bind caching is
// on. Main thread only; freeing textures needs the current context.
class TextureRegistry
{
public:
    // Its textures upload as switches say at each upload; the switches outlive the registry.
    explicit TextureRegistry(const TextureSwitches& switches = kDefaultTextureSwitches) : m_switches(switches)
    {
    }
    // Frees every texture still held.
    ~TextureRegistry();
    TextureRegistry(const TextureRegistry&) = delete;
    TextureRegistry& operator=(const TextureRegistry&) = delete;

    // The first slot with a texture, not unique, named name ignoring case; -1 when none.
    std::int32_t find(const std::string& name) const;
    // The first slot without texture and references; -1 when none.
    std::int32_t findFreeSlot() const;
    // The texture of that name with its count raised, or a new one (count 1,
    // no GL texture yet). A unique texture is never found by name.
    Texture* acquire(const std::string& name, bool unique = false);
    // One reference less; at 0 the texture is freed and its slot becomes free.
    void release(Texture* texture);
    // Every slot, free ones included, in index order.
    const std::vector<TextureEntry>& entries() const { return m_entries; }
    // A copy of the entry; an empty one for an index outside the list.
    TextureEntry entry(std::int32_t index) const;
    // Frees every texture and empties the list.
    void clear();
    void setLastBound(std::int64_t id);
    void setBindCache(bool enabled);
    // Binds id to target unless the cache says it is bound already.
    void bindTexture(GLenum target, GLuint id);
    // The texture name last bound while caching is on (0: none yet); -1 while it is off.
    std::int64_t lastBound() const { return m_lastBound; }
    // How many glBindTexture calls went through the registry (for tests and benchmarks).
    std::uint64_t bindCalls() const { return m_bindCalls; }
    const TextureSwitches& switches() const { return m_switches; }

    // What a registry made without switches uploads with.
    static constexpr TextureSwitches kDefaultTextureSwitches{};

private:
    void forgetBound(GLuint id);

    std::vector<TextureEntry> m_entries;
    std::int64_t m_lastBound = 0;
    bool m_cacheBinds = false;
    std::uint64_t m_bindCalls = 0;
    const TextureSwitches& m_switches;
};

} // namespace lumbra::inline render
