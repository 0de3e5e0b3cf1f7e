#include "scene/block_set.h"

#include <GL/gl.h>
#include <cstdint>

#include "assets/texture_loading.h"
#include "platform/random.h"
#include "render/texture.h"
#include "scene/block.h"

namespace lumbra::inline scene {

namespace
{

// Reads the atlas back once and marks the blocks that show no see-through texel.
void findSolidBlocks(const std::vector<std::unique_ptr<Block>>& blocks, Texture* atlas)
{
    if (!atlas || atlas->textureId == 0 || atlas->width <= 0 || atlas->height <= 0)
        return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(atlas->width) *
                                     static_cast<std::size_t>(atlas->height) * 4);
    atlas->bind(GL_TEXTURE_2D, -1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    atlas->bind(GL_TEXTURE_2D, 0);
    // A read that fails leaves the pixels clear: no block counts as solid.
    for (const std::unique_ptr<Block>& block : blocks)
        block->findSolid(pixels.data(), atlas->width, atlas->height);
}

} // namespace

BlockSet::BlockSet() = default;

BlockSet::~BlockSet()
{
    free();
}

void BlockSet::build(const BlockTypeTable& types, TextureRegistry& registry, TerrainColours colours)
{
    Texture* atlas = loadTexture(registry, "Lumbra_Data/Images/terrain.png", true, true);
    buildWith(types, atlas, colours);
    m_heldAtlas = atlas;
}

void BlockSet::buildWith(const BlockTypeTable& types, Texture* atlas, TerrainColours colours)
{
    free();
    m_byType.assign(kBlockTypeCount + 1, nullptr);
    // Column 15, row 1 of the terrain picture.
    m_owned.push_back(createSingleTileBlock(240, 224, atlas));
    m_default = m_owned.back().get();
    for (int t = 1; t <= kBlockTypeCount; ++t) {
        if (isBlockTypeUsed(types, t)) {
            m_owned.push_back(createBlockFromType(types, t, atlas, colours));
            m_byType[t] = m_owned.back().get();
        } else {
            m_byType[t] = m_default;
        }
    }
    findSolidBlocks(m_owned, atlas);
}

void BlockSet::free()
{
    m_byType.clear();
    m_default = nullptr;
    m_owned.clear();
    if (m_heldAtlas) {
        m_heldAtlas->release();
        m_heldAtlas = nullptr;
    }
}

Drawable* BlockSet::randomBlock(const BlockTypeTable& types, const Drawable* avoid) const
{
    int used = 0;
    int others = 0;
    // Without a built set there is nothing to hand out.
    const bool built = m_byType.size() > static_cast<std::size_t>(kBlockTypeCount);
    for (int t = 1; t <= kBlockTypeCount; ++t) {
        if (!isBlockTypeUsed(types, t))
            continue;
        ++used;
        if (built && m_byType[t] != avoid)
            ++others;
    }
    if (used == 0 || !built)
        return nullptr;
    // A set built from an older table may map every used type to the block
    // to avoid; then avoiding it would never end.
    const bool mustAvoid = avoid && used > 1 && others > 0;
    for (;;) {
        const int t = randomBelow(kBlockTypeCount) + 1;
        if (!isBlockTypeUsed(types, t))
            continue;
        if (mustAvoid && m_byType[t] == avoid)
            continue;
        return m_byType[t];
    }
}

} // namespace lumbra::inline scene
