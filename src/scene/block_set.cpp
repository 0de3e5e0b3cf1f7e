#include "scene/block_set.h"

#include <GL/gl.h>
#include <cstdint>

#include "assets/texture_loading.h"
#include "platform/random.h"
#include "render/texture.h"
#include "scene/block.h"

namespace
{

// Reads the atlas back once and marks the blocks that show no see-through texel.
void FindSolidBlocks(const std::vector<std::unique_ptr<TNMC_Block>>& blocks, TOGL_Texture* atlas)
{
    if (!atlas || atlas->TextureID == 0 || atlas->Width <= 0 || atlas->Height <= 0)
        return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(atlas->Width) *
                                     static_cast<std::size_t>(atlas->Height) * 4);
    atlas->Bind(GL_TEXTURE_2D, -1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    atlas->Bind(GL_TEXTURE_2D, 0);
    // A read that fails leaves the pixels clear: no block counts as solid.
    for (const std::unique_ptr<TNMC_Block>& block : blocks)
        block->FindSolid(pixels.data(), atlas->Width, atlas->Height);
}

} // namespace

BlockSet::BlockSet() = default;

BlockSet::~BlockSet()
{
    free();
}

void BlockSet::build(const BlockTypeTable& types, TOGL_TextureSystem& registry)
{
    TOGL_Texture* atlas = LoadTexture(registry, "Lumbra_Data/Images/terrain.png", true, true);
    buildWith(types, atlas);
    HeldAtlas = atlas;
}

void BlockSet::buildWith(const BlockTypeTable& types, TOGL_Texture* atlas)
{
    free();
    ByType.assign(BlockTypeCount + 1, nullptr);
    // Column 15, row 1 of the terrain picture.
    Owned.push_back(CreateSingleTileBlock(240, 224, atlas));
    Default = Owned.back().get();
    for (int t = 1; t <= BlockTypeCount; ++t) {
        if (IsBlockTypeUsed(types, t)) {
            Owned.push_back(CreateBlockFromType(types, t, atlas));
            ByType[t] = Owned.back().get();
        } else {
            ByType[t] = Default;
        }
    }
    FindSolidBlocks(Owned, atlas);
}

void BlockSet::free()
{
    ByType.clear();
    Default = nullptr;
    Owned.clear();
    if (HeldAtlas) {
        HeldAtlas->Release();
        HeldAtlas = nullptr;
    }
}

TMC_Object_Basic* BlockSet::random(const BlockTypeTable& types, const TMC_Object_Basic* avoid) const
{
    int used = 0;
    int others = 0;
    // Without a built set there is nothing to hand out.
    const bool built = ByType.size() > static_cast<std::size_t>(BlockTypeCount);
    for (int t = 1; t <= BlockTypeCount; ++t) {
        if (!IsBlockTypeUsed(types, t))
            continue;
        ++used;
        if (built && ByType[t] != avoid)
            ++others;
    }
    if (used == 0 || !built)
        return nullptr;
    // A set built from an older table may map every used type to the block
    // to avoid; then avoiding it would never end.
    const bool mustAvoid = avoid && used > 1 && others > 0;
    for (;;) {
        const int t = Random(BlockTypeCount) + 1;
        if (!IsBlockTypeUsed(types, t))
            continue;
        if (mustAvoid && ByType[t] == avoid)
            continue;
        return ByType[t];
    }
}
