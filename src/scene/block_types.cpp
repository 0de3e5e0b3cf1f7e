/*
 * Loads, saves and queries the table of block types and turns its entries into blocks. readRecord
 * and encodeBlockTypes must keep the same field order: the name, then x and y of each side, for
 * types 1 to kBlockTypeCount with no count or header. Entry 0 is not stored. A side without a tile
 * is marked by -1, and hasTile is the one test for it, shared by isBlockTypeUsed and
 * createBlockFromType.
 */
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

namespace lumbra::inline scene {

namespace
{

// The tiles of grass tops and leaves are grey in the old terrain picture; the
// game colours them by biome, here with one fixed green.
const Vector3f kGreenTint{static_cast<float>((kFixedGreen >> 16) & 0xFF) / 255.0f,
                          static_cast<float>((kFixedGreen >> 8) & 0xFF) / 255.0f,
                          static_cast<float>(kFixedGreen & 0xFF) / 255.0f};
const Vector3f kWhite{1, 1, 1};
// Everything but the top is drawn this much darker, as a fixed light from above.
constexpr float kSideShade = 100.0f / 255.0f;
// Index into BlockType::sides and face number for setSide alike; this face alone escapes the side
// shade.
constexpr int kTopFace = 2;

bool hasTile(const Vector2i& side)
{
    // One coordinate of -1 is enough to mean no tile, so (-1, 4) counts as empty.
    return side.x != -1 && side.y != -1;
}

bool readRecord(std::istream& in, BlockType& type)
{
    type.name = streamReadString(in);
    for (Vector2i& side : type.sides) {
        side.x = streamReadInteger(in);
        side.y = streamReadInteger(in);
    }
    // Checked once after the whole record, so a record cut off in the middle is refused as a
    // whole.
    return static_cast<bool>(in);
}

} // namespace

void clearBlockTypes(BlockTypeTable& types)
{
    for (BlockType& type : types)
        type = BlockType{};
}

bool loadBlockTypes(BlockTypeTable& types, const std::string& requested)
{
    // A file of the data folder is read from the user's copy when there is one.
    const std::string path = dataReadPath(requested);
    if (!fileExists(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reportProblem("Unable to read: <" + path + ">", false);
        return false;
    }
    int read = 0;
    // Read into a separate table, so a half-read record never reaches the caller's.
    BlockTypeTable loaded;
    for (int t = 1; t <= kBlockTypeCount; ++t) {
        if (!readRecord(in, loaded[t]))
            break;
        read = t;
    }
    // If the fifth record fails, read is 4: types 1 to 4 are taken over and the rest are reset to
    // BlockType{}, leaving nothing of the former table in them.
    for (int t = 1; t <= kBlockTypeCount; ++t)
        types[t] = t <= read ? loaded[t] : BlockType{};
    if (read < kBlockTypeCount)
        reportProblem("Block type file ends after " + std::to_string(read) + " of " +
                          std::to_string(kBlockTypeCount) + " types, the rest are Empty: <" + path + ">",
                      false);
    // A short file still counts as loaded; false means it was absent or could not be opened, and
    // types is then unchanged.
    return true;
}

std::string encodeBlockTypes(const BlockTypeTable& types)
{
    std::ostringstream out(std::ios::binary);
    for (int t = 1; t <= kBlockTypeCount; ++t) {
        const BlockType& type = types[t];
        streamWriteString(out, type.name);
        for (const Vector2i& side : type.sides) {
            streamWriteInteger(out, side.x);
            streamWriteInteger(out, side.y);
        }
    }
    return out.str();
}

bool saveBlockTypes(const BlockTypeTable& types, const std::string& requested,
                    std::vector<FileWriteFailure>* failures)
{
    // An installed data folder is never written: the user's copy is.
    const std::string path = dataWritePath(requested);
    std::string reason;
    // The table is encoded in memory before the file is written, and the reason for a failure
    // comes back in reason.
    if (writeFileAtomically(path, encodeBlockTypes(types), reason))
        return true;
    reportWriteFailure({path, reason}, failures);
    return false;
}

bool isBlockTypeUsed(const BlockTypeTable& types, int t)
{
    if (t < 1 || t > kBlockTypeCount)
        return false;
    for (const Vector2i& side : types[t].sides)
        if (hasTile(side))
            return true;
    return false;
}

std::unique_ptr<Block> createBlockFromType(const BlockTypeTable& types, int t, Texture* texture,
                                           TerrainColours colours)
{
    auto block = std::make_unique<Block>(texture);
    // A type outside the table still yields a block, but with no side set.
    if (t < 1 || t > kBlockTypeCount)
        return block;
    for (int s = 0; s < 6; ++s) {
        const Vector2i& tile = types[t].sides[s];
        // A skipped side keeps the white colour and zero texture coordinates from the Block
        // constructor.
        if (!hasTile(tile))
            continue;
        // Coloured once: a stitched terrain's tiles carry the game's colour already.
        Vector3f colour =
            colours == TerrainColours::FixedGreen && takesFixedGreen(tile.x, tile.y) ? kGreenTint : kWhite;
        if (s != kTopFace) {
            // The shade is subtracted from each channel, not multiplied: white becomes 155/255,
            // about 0.61.
            colour.x -= kSideShade;
            colour.y -= kSideShade;
            colour.z -= kSideShade;
        }
        // Table rows count from the top and setSide wants pixels from the bottom, so the row is
        // flipped: tile (15, 1) gives 240 and 16 * 14 = 224.
        block->setSide(static_cast<std::uint8_t>(s), Vector2i{16 * tile.x, 16 * (15 - tile.y)}, colour);
    }
    return block;
}

// Takes the origin in pixels from the bottom left, not as column and row, and applies no green
// tint.
std::unique_ptr<Block> createSingleTileBlock(int originX, int originY, Texture* texture)
{
    auto block = std::make_unique<Block>(texture);
    const Vector3f grey{1 - kSideShade, 1 - kSideShade, 1 - kSideShade};
    for (int s = 0; s < 6; ++s)
        block->setSide(static_cast<std::uint8_t>(s), Vector2i{originX, originY},
                       s == kTopFace ? kWhite : grey);
    return block;
}

} // namespace lumbra::inline scene
