/*
 * Maps the tiles of a 16-column block sheet to the separate picture files that hold the same
 * blocks in three eras of resource packs, and gives the colour of each biome tint. A caller takes
 * a row of the table, picks an era and gets the full paths to try; the folder and the name column
 * both follow from that same era, so the two have to be chosen together. The table is constant and
 * the functions keep no state, so they can be called in any order.
 */
#include "assets/block_pictures.h"

namespace lumbra::inline assets {

namespace
{

// Numbers tiles row by row, starting from the top left at 0, for columns 0 to 15. For example t(6,
// 2) is 6 + 16 * 2 = 38, the tile that the row for t(3, 0) names as its overlay and that has a
// table row of its own with the Grass tint.
constexpr int t(int column, int row)
{
    return column + 16 * row;
}

using enum BiomeTint;

// { tile, { first era, middle era, today }, tint, overlay }
const std::vector<TileSource> kTiles = {
    {t(0, 0), {"grass_top", "grass_top", "grass_block_top"}, Grass},
    {t(1, 0), {"stone", "stone", "stone"}},
    {t(2, 0), {"dirt", "dirt", "dirt"}},
    {t(3, 0), {"grass_side", "grass_side", "grass_block_side"}, None, t(6, 2)},
    {t(4, 0), {"wood", "planks_oak", "oak_planks"}},
    {t(5, 0), {"stoneslab_side", "stone_slab_side", "smooth_stone_slab_side|stone_slab_side"}},
    {t(6, 0), {"stoneslab_top", "stone_slab_top", "smooth_stone|stone_slab_top"}},
    {t(7, 0), {"brick", "brick", "bricks"}},
    {t(8, 0), {"tnt_side", "tnt_side", "tnt_side"}},
    {t(9, 0), {"tnt_top", "tnt_top", "tnt_top"}},
    {t(10, 0), {"tnt_bottom", "tnt_bottom", "tnt_bottom"}},
    {t(11, 0), {"web", "web", "cobweb"}},
    {t(12, 0), {"rose", "flower_rose", "poppy"}},
    {t(13, 0), {"flower", "flower_dandelion", "dandelion"}},
    {t(15, 0), {"sapling", "sapling_oak", "oak_sapling"}},
    // "stonebrick" was cobblestone at first and the stone bricks later.
    {t(0, 1), {"stonebrick", "cobblestone", "cobblestone"}},
    {t(1, 1), {"bedrock", "bedrock", "bedrock"}},
    {t(2, 1), {"sand", "sand", "sand"}},
    {t(3, 1), {"gravel", "gravel", "gravel"}},
    {t(4, 1), {"tree_side", "log_oak", "oak_log"}},
    {t(5, 1), {"tree_top", "log_oak_top", "oak_log_top"}},
    {t(6, 1), {"blockIron", "iron_block", "iron_block"}},
    {t(7, 1), {"blockGold", "gold_block", "gold_block"}},
    {t(8, 1), {"blockDiamond", "diamond_block", "diamond_block"}},
    // The chest became a model with a skin of its own; planks stand in for its faces.
    {t(9, 1), {"wood", "planks_oak", "oak_planks"}},
    {t(10, 1), {"wood", "planks_oak", "oak_planks"}},
    {t(11, 1), {"wood", "planks_oak", "oak_planks"}},
    {t(12, 1), {"mushroom_red", "mushroom_red", "red_mushroom"}},
    {t(13, 1), {"mushroom_brown", "mushroom_brown", "brown_mushroom"}},
    {t(14, 1), {"sapling_jungle", "sapling_jungle", "jungle_sapling"}},
    {t(0, 2), {"oreGold", "gold_ore", "gold_ore"}},
    {t(1, 2), {"oreIron", "iron_ore", "iron_ore"}},
    {t(2, 2), {"oreCoal", "coal_ore", "coal_ore"}},
    {t(3, 2), {"bookshelf", "bookshelf", "bookshelf"}},
    {t(4, 2), {"stoneMoss", "cobblestone_mossy", "mossy_cobblestone"}},
    {t(5, 2), {"obsidian", "obsidian", "obsidian"}},
    {t(6, 2), {"grass_side_overlay", "grass_side_overlay", "grass_block_side_overlay"}, Grass},
    {t(7, 2), {"tallgrass", "tallgrass", "short_grass|grass"}, Grass},
    {t(11, 2), {"workbench_top", "crafting_table_top", "crafting_table_top"}},
    {t(12, 2), {"furnace_front", "furnace_front_off", "furnace_front"}},
    {t(13, 2), {"furnace_side", "furnace_side", "furnace_side"}},
    {t(14, 2), {"dispenser_front", "dispenser_front_horizontal", "dispenser_front"}},
    {t(0, 3), {"sponge", "sponge", "sponge"}},
    {t(1, 3), {"glass", "glass", "glass"}},
    {t(2, 3), {"oreDiamond", "diamond_ore", "diamond_ore"}},
    {t(3, 3), {"oreRedstone", "redstone_ore", "redstone_ore"}},
    {t(4, 3), {"leaves", "leaves_oak", "oak_leaves"}, Foliage},
    {t(6, 3), {"stonebricksmooth", "stonebrick", "stone_bricks"}},
    {t(7, 3), {"deadbush", "deadbush", "dead_bush"}},
    {t(8, 3), {"fern", "fern", "fern"}, Grass},
    {t(11, 3), {"workbench_side", "crafting_table_side", "crafting_table_side"}},
    {t(12, 3), {"workbench_front", "crafting_table_front", "crafting_table_front"}},
    {t(13, 3), {"furnace_front_lit", "furnace_front_on", "furnace_front_on"}},
    {t(14, 3), {"furnace_top", "furnace_top", "furnace_top"}},
    {t(15, 3), {"sapling_spruce", "sapling_spruce", "spruce_sapling"}},
    {t(0, 4), {"cloth_0", "wool_colored_white", "white_wool"}},
    {t(1, 4), {"mobSpawner", "mob_spawner", "spawner"}},
    {t(2, 4), {"snow", "snow", "snow"}},
    {t(3, 4), {"ice", "ice", "ice"}},
    {t(4, 4), {"snow_side", "grass_side_snowed", "grass_block_snow"}},
    {t(5, 4), {"cactus_top", "cactus_top", "cactus_top"}},
    {t(6, 4), {"cactus_side", "cactus_side", "cactus_side"}},
    {t(7, 4), {"cactus_bottom", "cactus_bottom", "cactus_bottom"}},
    {t(8, 4), {"clay", "clay", "clay"}},
    {t(9, 4), {"reeds", "reeds", "sugar_cane"}},
    {t(10, 4), {"musicBlock", "jukebox_side|noteblock", "jukebox_side|note_block"}},
    {t(11, 4), {"jukebox_top", "jukebox_top", "jukebox_top"}},
    {t(12, 4), {"waterlily", "waterlily", "lily_pad"}, Foliage},
    {t(13, 4), {"mycel_side", "mycelium_side", "mycelium_side"}},
    {t(14, 4), {"mycel_top", "mycelium_top", "mycelium_top"}},
    {t(15, 4), {"sapling_birch", "sapling_birch", "birch_sapling"}},
    {t(0, 5), {"torch", "torch_on", "torch"}},
    {t(3, 5), {"ladder", "ladder", "ladder"}},
    {t(5, 5), {"fenceIron", "iron_bars", "iron_bars"}},
    {t(6, 5), {"farmland_wet", "farmland_wet", "farmland_moist"}},
    {t(7, 5), {"farmland_dry", "farmland_dry", "farmland"}},
    {t(4, 6), {"stonebricksmooth_mossy", "stonebrick_mossy", "mossy_stone_bricks"}},
    {t(5, 6), {"stonebricksmooth_cracked", "stonebrick_cracked", "cracked_stone_bricks"}},
    {t(6, 6), {"pumpkin_top", "pumpkin_top", "pumpkin_top"}},
    {t(7, 6), {"hellrock", "netherrack", "netherrack"}},
    {t(8, 6), {"hellsand", "soul_sand", "soul_sand"}},
    {t(9, 6), {"lightgem", "glowstone", "glowstone"}},
    {t(10, 6), {"piston_top_sticky", "piston_top_sticky", "piston_top_sticky"}},
    {t(11, 6), {"piston_top", "piston_top_normal", "piston_top"}},
    {t(12, 6), {"piston_side", "piston_side", "piston_side"}},
    {t(13, 6), {"piston_bottom", "piston_bottom", "piston_bottom"}},
    {t(1, 7), {"cloth_15", "wool_colored_black", "black_wool"}},
    {t(2, 7), {"cloth_7", "wool_colored_gray", "gray_wool"}},
    {t(4, 7), {"tree_spruce", "log_spruce", "spruce_log"}},
    {t(5, 7), {"tree_birch", "log_birch", "birch_log"}},
    {t(6, 7), {"pumpkin_side", "pumpkin_side", "pumpkin_side"}},
    {t(7, 7), {"pumpkin_face", "pumpkin_face_off", "carved_pumpkin"}},
    {t(8, 7), {"pumpkin_jack", "pumpkin_face_on", "jack_o_lantern"}},
    {t(9, 7), {"cake_top", "cake_top", "cake_top"}},
    {t(10, 7), {"cake_side", "cake_side", "cake_side"}},
    {t(12, 7), {"cake_bottom", "cake_bottom", "cake_bottom"}},
    {t(13, 7), {"mushroom_skin_red", "mushroom_block_skin_red", "red_mushroom_block"}},
    {t(14, 7), {"mushroom_skin_brown", "mushroom_block_skin_brown", "brown_mushroom_block"}},
    {t(1, 8), {"cloth_14", "wool_colored_red", "red_wool"}},
    {t(2, 8), {"cloth_6", "wool_colored_pink", "pink_wool"}},
    {t(4, 8), {"leaves_spruce", "leaves_spruce", "spruce_leaves"}, Spruce},
    {t(8, 8), {"melon_side", "melon_side", "melon_side"}},
    {t(9, 8), {"melon_top", "melon_top", "melon_top"}},
    {t(15, 8), {"vine", "vine", "vine"}, Foliage},
    {t(0, 9), {"blockLapis", "lapis_block", "lapis_block"}},
    {t(1, 9), {"cloth_13", "wool_colored_green", "green_wool"}},
    {t(2, 9), {"cloth_5", "wool_colored_lime", "lime_wool"}},
    {t(9, 9), {"tree_jungle", "log_jungle", "jungle_log"}},
    {t(0, 10), {"oreLapis", "lapis_ore", "lapis_ore"}},
    {t(1, 10), {"cloth_12", "wool_colored_brown", "brown_wool"}},
    {t(2, 10), {"cloth_4", "wool_colored_yellow", "yellow_wool"}},
    {t(0, 11), {"sandstone_top", "sandstone_top", "sandstone_top"}},
    {t(1, 11), {"cloth_11", "wool_colored_blue", "blue_wool"}},
    {t(2, 11), {"cloth_3", "wool_colored_light_blue", "light_blue_wool"}},
    {t(0, 12), {"sandstone_side", "sandstone_normal", "sandstone"}},
    {t(1, 12), {"cloth_10", "wool_colored_purple", "purple_wool"}},
    {t(2, 12), {"cloth_2", "wool_colored_magenta", "magenta_wool"}},
    {t(13, 12), {"water", "water_still", "water_still"}, Water},
    {t(0, 13), {"sandstone_bottom", "sandstone_bottom", "sandstone_bottom"}},
    {t(1, 13), {"cloth_9", "wool_colored_cyan", "cyan_wool"}},
    {t(2, 13), {"cloth_1", "wool_colored_orange", "orange_wool"}},
    {t(0, 14), {"netherBrick", "nether_brick", "nether_bricks"}},
    {t(1, 14), {"cloth_8", "wool_colored_silver", "light_gray_wool"}},
    {t(13, 14), {"lava", "lava_still", "lava_still"}},
};

} // namespace

// A row's position in the list is not its tile number, since the table leaves tiles out: t(14, 0)
// has no row, so the entry at position 14 is tile 15. Look a tile up by the number stored in its
// row. Picture names do not identify a tile either, as t(9, 1), t(10, 1) and t(11, 1) share
// theirs. The reference stays valid until the program's static objects are destroyed.
const std::vector<TileSource>& blockTiles()
{
    return kTiles;
}

// The result ends in a slash because blockPictureNames puts the file name straight after it. It is
// relative, without a leading slash, as ArchiveStack requires of names looked up in its folder.
std::string blockFolder(TileNameEra era)
{
    switch (era) {
    case TileNameEra::Flat:
        return "textures/blocks/";
    case TileNameEra::Blocks:
        return "assets/minecraft/textures/blocks/";
    case TileNameEra::Block:
        // Leaves the switch for the return below it, which also gives every path a result if the
        // value matches no enumerator.
        break;
    }
    return "assets/minecraft/textures/block/";
}

// Gives the paths in the order the table lists the spellings, so the preferred one comes first and
// a caller can stop at the first that exists. For t(7, 2) in the Block era, "short_grass|grass"
// gives "assets/minecraft/textures/block/short_grass.png" and then
// "assets/minecraft/textures/block/grass.png".
std::vector<std::string> blockPictureNames(const TileSource& tile, TileNameEra era)
{
    std::vector<std::string> names;
    // The era's numeric value picks the column, so the enumerators must keep the order of the
    // table's name columns: Flat first, then Blocks, then Block. Reordering them would pair one
    // era's folder with another era's names.
    const std::string all = tile.names[static_cast<int>(era)];
    const std::string folder = blockFolder(era);
    std::size_t start = 0;
    // For "short_grass|grass", 17 characters long, the first bar is at 11 and start moves to 12.
    // No further bar is found, so bar becomes 17, "grass" is taken, and start becomes 18, which
    // ends the loop. An empty text skips the loop and gives an empty list.
    while (start < all.size()) {
        std::size_t bar = all.find('|', start);
        if (bar == std::string::npos)
            bar = all.size();
        // An empty part, as between two bars in a row or before a leading one, is skipped;
        // otherwise it would become a path with nothing but ".png" after the folder.
        if (bar > start)
            names.push_back(folder + all.substr(start, bar - start) + ".png");
        start = bar + 1;
    }
    return names;
}

// Colours are written as 0xRRGGBB, so the grass value 0x91BD59 is red 145, green 189, blue 89. The
// top byte stays zero and carries no opacity.
std::uint32_t tintColour(BiomeTint tint, TileNameEra era)
{
    switch (tint) {
    case BiomeTint::Grass:
        return 0x91BD59;
    case BiomeTint::Foliage:
        return 0x48B518;
    case BiomeTint::Spruce:
        return 0x619961;
    case BiomeTint::Water:
        // Water is the one tint whose colour depends on the era: blue for Block, and white for the
        // two older eras. White changes nothing when a picture is multiplied by it, so those eras'
        // water keeps the colours it was drawn with.
        return era == TileNameEra::Block ? 0x3F76E4 : 0xFFFFFF;
    case BiomeTint::None:
        break;
    }
    // None shares this white with older water, so a result of 0xFFFFFF does not tell a caller that
    // the tile has no tint.
    return 0xFFFFFF;
}

} // namespace lumbra::inline assets
