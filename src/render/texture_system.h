#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "render/texture.h"
#include "settings/texture_switches.h"

// One registry entry. Texture is owned by the registry; null in a free slot.
struct TTSItem {
    std::string Name;
    std::int32_t RefCount = 0;
    bool Unique = false;
    TOGL_Texture* Texture = nullptr;
};

// Owns every texture, finds them by name ignoring letter case and counts
// their holders, so a picture used by many objects is uploaded once and freed
// with its last holder. Remembers the last bound texture while bind caching is
// on. Main thread only; freeing textures needs the current context.
class TOGL_TextureSystem
{
public:
    // Its textures upload as switches say at each upload; the switches outlive the registry.
    explicit TOGL_TextureSystem(const TextureSwitches& switches = DefaultTextureSwitches) : Switches(switches)
    {
    }
    // Frees every texture still held.
    ~TOGL_TextureSystem();
    TOGL_TextureSystem(const TOGL_TextureSystem&) = delete;
    TOGL_TextureSystem& operator=(const TOGL_TextureSystem&) = delete;

    // The first slot with a texture, not unique, named name ignoring case; -1 when none.
    std::int32_t Find(const std::string& name) const;
    // The first slot without texture and references; -1 when none.
    std::int32_t FindFreeSlot() const;
    // The texture of that name with its count raised, or a new one (count 1,
    // no GL texture yet). A unique texture is never found by name.
    TOGL_Texture* AddTexture(const std::string& name, bool unique = false);
    // One reference less; at 0 the texture is freed and its slot becomes free.
    void ReleaseTexture(TOGL_Texture* texture);
    // A copy of the entry; an empty one for an index outside the list.
    TTSItem GetItem(std::int32_t index) const;
    // Frees every texture and empties the list.
    void Clear();
    void SetLastBound(std::int64_t id);
    void SetBindCache(bool enabled);
    // Binds id to target unless the cache says it is bound already.
    void BindTexture(GLenum target, GLuint id);
    const TextureSwitches& switches() const { return Switches; }

    // What a registry made without switches uploads with.
    static constexpr TextureSwitches DefaultTextureSwitches{};

    std::vector<TTSItem> Items;
    // The texture name last bound while caching is on; -1 while it is off.
    std::int64_t LastBound = 0;
    bool CacheBinds = false;
    // How many glBindTexture calls went through the registry (for tests and benchmarks).
    std::uint64_t BindCalls = 0;

private:
    void ForgetBound(GLuint id);

    const TextureSwitches& Switches;
};
