#include "scene/block_types.h"

#include <GL/gl.h>
#include <fstream>
#include <sstream>

#include "assets/texture_loading.h"
#include "diag/error_log.h"
#include "diag/write_failures.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/random.h"
#include "render/texture.h"
#include "scene/block.h"
#include "settings/stream_primitives.h"

std::array<TBlockType, BlockTypeCount + 1> BlockTypes;
std::vector<TMC_Object_Basic*> Blocks;
TNMC_Block* DefaultBlock = nullptr;

namespace
{

// The atlas reference BuildBlocks took from the registry; given back by FreeBlocks.
TOGL_Texture* HeldAtlas = nullptr;

// The tiles of grass tops and leaves are grey in the terrain picture; the
// game colours them by biome, here with one fixed green.
const TVector3f GreenTint{173.0f / 255.0f, 240.0f / 255.0f, 105.0f / 255.0f};
const TVector3f White{1, 1, 1};
// Everything but the top is drawn this much darker, as a fixed light from above.
constexpr float SideShade = 100.0f / 255.0f;
constexpr int TopFace = 2;

bool IsTintedTile(const TVector2i& tile)
{
    return (tile.X == 0 && tile.Y == 0) || (tile.X == 4 && tile.Y == 3) || (tile.X == 5 && tile.Y == 3);
}

bool HasTile(const TVector2i& side)
{
    return side.X != -1 && side.Y != -1;
}

bool ReadRecord(std::istream& in, TBlockType& type)
{
    type.Name = StreamReadString(in);
    for (TVector2i& side : type.Sides) {
        side.X = StreamReadInteger(in);
        side.Y = StreamReadInteger(in);
    }
    return static_cast<bool>(in);
}

// Reads the atlas back once and marks the blocks that show no see-through texel.
void FindSolidBlocks(const std::vector<TNMC_Block*>& blocks, TOGL_Texture* atlas)
{
    if (!atlas || atlas->TextureID == 0 || atlas->Width <= 0 || atlas->Height <= 0)
        return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(atlas->Width) * static_cast<std::size_t>(atlas->Height) * 4);
    atlas->Bind(GL_TEXTURE_2D, -1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    atlas->Bind(GL_TEXTURE_2D, 0);
    // A read that fails leaves the pixels clear: no block counts as solid.
    for (TNMC_Block* block : blocks)
        block->FindSolid(pixels.data(), atlas->Width, atlas->Height);
}

} // namespace

void ClearBlockTypes()
{
    for (TBlockType& type : BlockTypes)
        type = TBlockType{};
}

bool LoadBlockTypes(const std::string& requested)
{
    // A file of the data folder is read from the user's copy when there is one.
    const std::string path = DataReadPath(requested);
    if (!FileExists(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AddToErrorLog("Unable to read: <" + path + ">", false);
        return false;
    }
    int read = 0;
    std::array<TBlockType, BlockTypeCount + 1> loaded;
    for (int t = 1; t <= BlockTypeCount; ++t) {
        if (!ReadRecord(in, loaded[t]))
            break;
        read = t;
    }
    for (int t = 1; t <= BlockTypeCount; ++t)
        BlockTypes[t] = t <= read ? loaded[t] : TBlockType{};
    if (read < BlockTypeCount)
        AddToErrorLog("Block type file ends after " + std::to_string(read) + " of " +
                          std::to_string(BlockTypeCount) + " types, the rest are Empty: <" + path + ">",
                      false);
    return true;
}

std::string EncodeBlockTypes()
{
    std::ostringstream out(std::ios::binary);
    for (int t = 1; t <= BlockTypeCount; ++t) {
        const TBlockType& type = BlockTypes[t];
        StreamWriteString(out, type.Name);
        for (const TVector2i& side : type.Sides) {
            StreamWriteInteger(out, side.X);
            StreamWriteInteger(out, side.Y);
        }
    }
    return out.str();
}

bool SaveBlockTypes(const std::string& requested, std::vector<FileWriteFailure>* failures)
{
    // An installed data folder is never written: the user's copy is.
    const std::string path = DataWritePath(requested);
    std::string reason;
    if (WriteFileAtomically(path, EncodeBlockTypes(), reason))
        return true;
    reportWriteFailure({path, reason}, failures);
    return false;
}

bool IsBlockTypeUsed(int t)
{
    if (t < 1 || t > BlockTypeCount)
        return false;
    for (const TVector2i& side : BlockTypes[t].Sides)
        if (HasTile(side))
            return true;
    return false;
}

TNMC_Block* CreateBlockFromType(int t, TOGL_Texture* texture)
{
    auto* block = new TNMC_Block(texture);
    if (t < 1 || t > BlockTypeCount)
        return block;
    for (int s = 0; s < 6; ++s) {
        const TVector2i& tile = BlockTypes[t].Sides[s];
        if (!HasTile(tile))
            continue;
        TVector3f colour = IsTintedTile(tile) ? GreenTint : White;
        if (s != TopFace) {
            colour.X -= SideShade;
            colour.Y -= SideShade;
            colour.Z -= SideShade;
        }
        block->SetSide(static_cast<std::uint8_t>(s), TVector2i{16 * tile.X, 16 * (15 - tile.Y)}, colour);
    }
    return block;
}

TNMC_Block* CreateSingleTileBlock(int originX, int originY, TOGL_Texture* texture)
{
    auto* block = new TNMC_Block(texture);
    const TVector3f grey{1 - SideShade, 1 - SideShade, 1 - SideShade};
    for (int s = 0; s < 6; ++s)
        block->SetSide(static_cast<std::uint8_t>(s), TVector2i{originX, originY},
                       s == TopFace ? White : grey);
    return block;
}

void BuildBlocks(TOGL_TextureSystem& registry)
{
    TOGL_Texture* atlas = LoadTexture(registry, "Lumbra_Data/Images/terrain.png", true, true);
    BuildBlocksWith(atlas);
    HeldAtlas = atlas;
}

void BuildBlocksWith(TOGL_Texture* atlas)
{
    FreeBlocks();
    Blocks.assign(BlockTypeCount + 1, nullptr);
    // Column 15, row 1 of the terrain picture.
    DefaultBlock = CreateSingleTileBlock(240, 224, atlas);
    std::vector<TNMC_Block*> built = {DefaultBlock};
    for (int t = 1; t <= BlockTypeCount; ++t) {
        if (IsBlockTypeUsed(t)) {
            built.push_back(CreateBlockFromType(t, atlas));
            Blocks[t] = built.back();
        } else {
            Blocks[t] = DefaultBlock;
        }
    }
    FindSolidBlocks(built, atlas);
}

void FreeBlocks()
{
    for (TMC_Object_Basic*& block : Blocks) {
        if (block != DefaultBlock)
            delete block;
        block = nullptr;
    }
    Blocks.clear();
    delete DefaultBlock;
    DefaultBlock = nullptr;
    if (HeldAtlas) {
        HeldAtlas->Release();
        HeldAtlas = nullptr;
    }
}

TMC_Object_Basic* RandomBlock(const TMC_Object_Basic* avoid)
{
    int used = 0;
    int others = 0;
    // Without a built set there is nothing to hand out.
    const bool built = Blocks.size() > static_cast<std::size_t>(BlockTypeCount);
    for (int t = 1; t <= BlockTypeCount; ++t) {
        if (!IsBlockTypeUsed(t))
            continue;
        ++used;
        if (built && Blocks[t] != avoid)
            ++others;
    }
    if (used == 0 || !built)
        return nullptr;
    // A set built from an older table may map every used type to the block
    // to avoid; then avoiding it would never end.
    const bool mustAvoid = avoid && used > 1 && others > 0;
    for (;;) {
        const int t = Random(BlockTypeCount) + 1;
        if (!IsBlockTypeUsed(t))
            continue;
        if (mustAvoid && Blocks[t] == avoid)
            continue;
        return Blocks[t];
    }
}
