#include "scene/block_types.h"

#include <fstream>
#include <sstream>

#include "diag/error_log.h"
#include "diag/write_failures.h"
#include "platform/app_paths.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "scene/block.h"
#include "settings/stream_primitives.h"

namespace
{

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

} // namespace

void ClearBlockTypes(BlockTypeTable& types)
{
    for (TBlockType& type : types)
        type = TBlockType{};
}

bool LoadBlockTypes(BlockTypeTable& types, const std::string& requested)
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
    BlockTypeTable loaded;
    for (int t = 1; t <= BlockTypeCount; ++t) {
        if (!ReadRecord(in, loaded[t]))
            break;
        read = t;
    }
    for (int t = 1; t <= BlockTypeCount; ++t)
        types[t] = t <= read ? loaded[t] : TBlockType{};
    if (read < BlockTypeCount)
        AddToErrorLog("Block type file ends after " + std::to_string(read) + " of " +
                          std::to_string(BlockTypeCount) + " types, the rest are Empty: <" + path + ">",
                      false);
    return true;
}

std::string EncodeBlockTypes(const BlockTypeTable& types)
{
    std::ostringstream out(std::ios::binary);
    for (int t = 1; t <= BlockTypeCount; ++t) {
        const TBlockType& type = types[t];
        StreamWriteString(out, type.Name);
        for (const TVector2i& side : type.Sides) {
            StreamWriteInteger(out, side.X);
            StreamWriteInteger(out, side.Y);
        }
    }
    return out.str();
}

bool SaveBlockTypes(const BlockTypeTable& types, const std::string& requested,
                    std::vector<FileWriteFailure>* failures)
{
    // An installed data folder is never written: the user's copy is.
    const std::string path = DataWritePath(requested);
    std::string reason;
    if (WriteFileAtomically(path, EncodeBlockTypes(types), reason))
        return true;
    reportWriteFailure({path, reason}, failures);
    return false;
}

bool IsBlockTypeUsed(const BlockTypeTable& types, int t)
{
    if (t < 1 || t > BlockTypeCount)
        return false;
    for (const TVector2i& side : types[t].Sides)
        if (HasTile(side))
            return true;
    return false;
}

std::unique_ptr<TNMC_Block> CreateBlockFromType(const BlockTypeTable& types, int t, TOGL_Texture* texture)
{
    auto block = std::make_unique<TNMC_Block>(texture);
    if (t < 1 || t > BlockTypeCount)
        return block;
    for (int s = 0; s < 6; ++s) {
        const TVector2i& tile = types[t].Sides[s];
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

std::unique_ptr<TNMC_Block> CreateSingleTileBlock(int originX, int originY, TOGL_Texture* texture)
{
    auto block = std::make_unique<TNMC_Block>(texture);
    const TVector3f grey{1 - SideShade, 1 - SideShade, 1 - SideShade};
    for (int s = 0; s < 6; ++s)
        block->SetSide(static_cast<std::uint8_t>(s), TVector2i{originX, originY},
                       s == TopFace ? White : grey);
    return block;
}
