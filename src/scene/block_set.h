#pragma once
#include <memory>
#include <vector>

#include "assets/terrain_colours.h"
#include "scene/block_types.h"

namespace lumbra::inline render { class Texture; }
namespace lumbra::inline render { class TextureRegistry; }

namespace lumbra::inline scene {

class Drawable;
class Block;

// The drawable blocks of one engine run, made from a block type table: the
// run owns them, since they need its OpenGL context and the terrain atlas it
// loaded. Freed by free() or the destructor, with that context current.
class BlockSet
{
public:
    BlockSet();
    ~BlockSet();
    BlockSet(const BlockSet&) = delete;
    BlockSet& operator=(const BlockSet&) = delete;

    // Builds the set from types with the terrain atlas from registry, whose
    // grass and leaves take their colour as colours says. Needs the OpenGL
    // context. A set built before is freed.
    void build(const BlockTypeTable& types, TextureRegistry& registry,
               TerrainColours colours = TerrainColours::FixedGreen);
    // The same with a given texture (not owned, may be absent).
    void buildWith(const BlockTypeTable& types, Texture* atlas,
                   TerrainColours colours = TerrainColours::FixedGreen);
    // Frees the default block and every block once, empties the set and
    // gives back the atlas reference build took.
    void free();

    // Indexed by block type: entry 0 is empty, entry t the block of type t
    // when it is used and the default block otherwise. Empty when not built.
    const std::vector<Drawable*>& byType() const { return m_byType; }
    // The block shown for an unused type; null when not built.
    Block* defaultBlock() const { return m_default; }

    // The block of a random type used in types, or nothing when no type is
    // used or the set is not built. With two or more used types the result is
    // never `avoid`.
    Drawable* randomBlock(const BlockTypeTable& types, const Drawable* avoid = nullptr) const;

private:
    std::vector<Drawable*> m_byType;
    // The default block first, then the block of each used type.
    std::vector<std::unique_ptr<Block>> m_owned;
    Block* m_default = nullptr;
    // The atlas reference build took from the registry.
    Texture* m_heldAtlas = nullptr;
};

} // namespace lumbra::inline scene
