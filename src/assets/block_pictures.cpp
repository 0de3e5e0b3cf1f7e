#include "assets/block_pictures.h"

namespace
{

constexpr int T(int column, int row)
{
    return column + 16 * row;
}

using enum TBlockTint;

// { tile, { first era, middle era, today }, tint, overlay }
const std::vector<TBlockTile> Tiles = {
    {T(0, 0), {"grass_top", "grass_top", "grass_block_top"}, Grass},
    {T(1, 0), {"stone", "stone", "stone"}},
    {T(2, 0), {"dirt", "dirt", "dirt"}},
    {T(3, 0), {"grass_side", "grass_side", "grass_block_side"}, None, T(6, 2)},
    {T(4, 0), {"wood", "planks_oak", "oak_planks"}},
    {T(5, 0), {"stoneslab_side", "stone_slab_side", "smooth_stone_slab_side|stone_slab_side"}},
    {T(6, 0), {"stoneslab_top", "stone_slab_top", "smooth_stone|stone_slab_top"}},
    {T(7, 0), {"brick", "brick", "bricks"}},
    {T(8, 0), {"tnt_side", "tnt_side", "tnt_side"}},
    {T(9, 0), {"tnt_top", "tnt_top", "tnt_top"}},
    {T(10, 0), {"tnt_bottom", "tnt_bottom", "tnt_bottom"}},
    {T(11, 0), {"web", "web", "cobweb"}},
    {T(12, 0), {"rose", "flower_rose", "poppy"}},
    {T(13, 0), {"flower", "flower_dandelion", "dandelion"}},
    {T(15, 0), {"sapling", "sapling_oak", "oak_sapling"}},
    // "stonebrick" was cobblestone at first and the stone bricks later.
    {T(0, 1), {"stonebrick", "cobblestone", "cobblestone"}},
    {T(1, 1), {"bedrock", "bedrock", "bedrock"}},
    {T(2, 1), {"sand", "sand", "sand"}},
    {T(3, 1), {"gravel", "gravel", "gravel"}},
    {T(4, 1), {"tree_side", "log_oak", "oak_log"}},
    {T(5, 1), {"tree_top", "log_oak_top", "oak_log_top"}},
    {T(6, 1), {"blockIron", "iron_block", "iron_block"}},
    {T(7, 1), {"blockGold", "gold_block", "gold_block"}},
    {T(8, 1), {"blockDiamond", "diamond_block", "diamond_block"}},
    // The chest became a model with a skin of its own; planks stand in for its faces.
    {T(9, 1), {"wood", "planks_oak", "oak_planks"}},
    {T(10, 1), {"wood", "planks_oak", "oak_planks"}},
    {T(11, 1), {"wood", "planks_oak", "oak_planks"}},
    {T(12, 1), {"mushroom_red", "mushroom_red", "red_mushroom"}},
    {T(13, 1), {"mushroom_brown", "mushroom_brown", "brown_mushroom"}},
    {T(14, 1), {"sapling_jungle", "sapling_jungle", "jungle_sapling"}},
    {T(0, 2), {"oreGold", "gold_ore", "gold_ore"}},
    {T(1, 2), {"oreIron", "iron_ore", "iron_ore"}},
    {T(2, 2), {"oreCoal", "coal_ore", "coal_ore"}},
    {T(3, 2), {"bookshelf", "bookshelf", "bookshelf"}},
    {T(4, 2), {"stoneMoss", "cobblestone_mossy", "mossy_cobblestone"}},
    {T(5, 2), {"obsidian", "obsidian", "obsidian"}},
    {T(6, 2), {"grass_side_overlay", "grass_side_overlay", "grass_block_side_overlay"}, Grass},
    {T(7, 2), {"tallgrass", "tallgrass", "short_grass|grass"}, Grass},
    {T(11, 2), {"workbench_top", "crafting_table_top", "crafting_table_top"}},
    {T(12, 2), {"furnace_front", "furnace_front_off", "furnace_front"}},
    {T(13, 2), {"furnace_side", "furnace_side", "furnace_side"}},
    {T(14, 2), {"dispenser_front", "dispenser_front_horizontal", "dispenser_front"}},
    {T(0, 3), {"sponge", "sponge", "sponge"}},
    {T(1, 3), {"glass", "glass", "glass"}},
    {T(2, 3), {"oreDiamond", "diamond_ore", "diamond_ore"}},
    {T(3, 3), {"oreRedstone", "redstone_ore", "redstone_ore"}},
    {T(4, 3), {"leaves", "leaves_oak", "oak_leaves"}, Foliage},
    {T(6, 3), {"stonebricksmooth", "stonebrick", "stone_bricks"}},
    {T(7, 3), {"deadbush", "deadbush", "dead_bush"}},
    {T(8, 3), {"fern", "fern", "fern"}, Grass},
    {T(11, 3), {"workbench_side", "crafting_table_side", "crafting_table_side"}},
    {T(12, 3), {"workbench_front", "crafting_table_front", "crafting_table_front"}},
    {T(13, 3), {"furnace_front_lit", "furnace_front_on", "furnace_front_on"}},
    {T(14, 3), {"furnace_top", "furnace_top", "furnace_top"}},
    {T(15, 3), {"sapling_spruce", "sapling_spruce", "spruce_sapling"}},
    {T(0, 4), {"cloth_0", "wool_colored_white", "white_wool"}},
    {T(1, 4), {"mobSpawner", "mob_spawner", "spawner"}},
    {T(2, 4), {"snow", "snow", "snow"}},
    {T(3, 4), {"ice", "ice", "ice"}},
    {T(4, 4), {"snow_side", "grass_side_snowed", "grass_block_snow"}},
    {T(5, 4), {"cactus_top", "cactus_top", "cactus_top"}},
    {T(6, 4), {"cactus_side", "cactus_side", "cactus_side"}},
    {T(7, 4), {"cactus_bottom", "cactus_bottom", "cactus_bottom"}},
    {T(8, 4), {"clay", "clay", "clay"}},
    {T(9, 4), {"reeds", "reeds", "sugar_cane"}},
    {T(10, 4), {"musicBlock", "jukebox_side|noteblock", "jukebox_side|note_block"}},
    {T(11, 4), {"jukebox_top", "jukebox_top", "jukebox_top"}},
    {T(12, 4), {"waterlily", "waterlily", "lily_pad"}, Foliage},
    {T(13, 4), {"mycel_side", "mycelium_side", "mycelium_side"}},
    {T(14, 4), {"mycel_top", "mycelium_top", "mycelium_top"}},
    {T(15, 4), {"sapling_birch", "sapling_birch", "birch_sapling"}},
    {T(0, 5), {"torch", "torch_on", "torch"}},
    {T(3, 5), {"ladder", "ladder", "ladder"}},
    {T(5, 5), {"fenceIron", "iron_bars", "iron_bars"}},
    {T(6, 5), {"farmland_wet", "farmland_wet", "farmland_moist"}},
    {T(7, 5), {"farmland_dry", "farmland_dry", "farmland"}},
    {T(4, 6), {"stonebricksmooth_mossy", "stonebrick_mossy", "mossy_stone_bricks"}},
    {T(5, 6), {"stonebricksmooth_cracked", "stonebrick_cracked", "cracked_stone_bricks"}},
    {T(6, 6), {"pumpkin_top", "pumpkin_top", "pumpkin_top"}},
    {T(7, 6), {"hellrock", "netherrack", "netherrack"}},
    {T(8, 6), {"hellsand", "soul_sand", "soul_sand"}},
    {T(9, 6), {"lightgem", "glowstone", "glowstone"}},
    {T(10, 6), {"piston_top_sticky", "piston_top_sticky", "piston_top_sticky"}},
    {T(11, 6), {"piston_top", "piston_top_normal", "piston_top"}},
    {T(12, 6), {"piston_side", "piston_side", "piston_side"}},
    {T(13, 6), {"piston_bottom", "piston_bottom", "piston_bottom"}},
    {T(1, 7), {"cloth_15", "wool_colored_black", "black_wool"}},
    {T(2, 7), {"cloth_7", "wool_colored_gray", "gray_wool"}},
    {T(4, 7), {"tree_spruce", "log_spruce", "spruce_log"}},
    {T(5, 7), {"tree_birch", "log_birch", "birch_log"}},
    {T(6, 7), {"pumpkin_side", "pumpkin_side", "pumpkin_side"}},
    {T(7, 7), {"pumpkin_face", "pumpkin_face_off", "carved_pumpkin"}},
    {T(8, 7), {"pumpkin_jack", "pumpkin_face_on", "jack_o_lantern"}},
    {T(9, 7), {"cake_top", "cake_top", "cake_top"}},
    {T(10, 7), {"cake_side", "cake_side", "cake_side"}},
    {T(12, 7), {"cake_bottom", "cake_bottom", "cake_bottom"}},
    {T(13, 7), {"mushroom_skin_red", "mushroom_block_skin_red", "red_mushroom_block"}},
    {T(14, 7), {"mushroom_skin_brown", "mushroom_block_skin_brown", "brown_mushroom_block"}},
    {T(1, 8), {"cloth_14", "wool_colored_red", "red_wool"}},
    {T(2, 8), {"cloth_6", "wool_colored_pink", "pink_wool"}},
    {T(4, 8), {"leaves_spruce", "leaves_spruce", "spruce_leaves"}, Spruce},
    {T(8, 8), {"melon_side", "melon_side", "melon_side"}},
    {T(9, 8), {"melon_top", "melon_top", "melon_top"}},
    {T(15, 8), {"vine", "vine", "vine"}, Foliage},
    {T(0, 9), {"blockLapis", "lapis_block", "lapis_block"}},
    {T(1, 9), {"cloth_13", "wool_colored_green", "green_wool"}},
    {T(2, 9), {"cloth_5", "wool_colored_lime", "lime_wool"}},
    {T(9, 9), {"tree_jungle", "log_jungle", "jungle_log"}},
    {T(0, 10), {"oreLapis", "lapis_ore", "lapis_ore"}},
    {T(1, 10), {"cloth_12", "wool_colored_brown", "brown_wool"}},
    {T(2, 10), {"cloth_4", "wool_colored_yellow", "yellow_wool"}},
    {T(0, 11), {"sandstone_top", "sandstone_top", "sandstone_top"}},
    {T(1, 11), {"cloth_11", "wool_colored_blue", "blue_wool"}},
    {T(2, 11), {"cloth_3", "wool_colored_light_blue", "light_blue_wool"}},
    {T(0, 12), {"sandstone_side", "sandstone_normal", "sandstone"}},
    {T(1, 12), {"cloth_10", "wool_colored_purple", "purple_wool"}},
    {T(2, 12), {"cloth_2", "wool_colored_magenta", "magenta_wool"}},
    {T(13, 12), {"water", "water_still", "water_still"}, Water},
    {T(0, 13), {"sandstone_bottom", "sandstone_bottom", "sandstone_bottom"}},
    {T(1, 13), {"cloth_9", "wool_colored_cyan", "cyan_wool"}},
    {T(2, 13), {"cloth_1", "wool_colored_orange", "orange_wool"}},
    {T(0, 14), {"netherBrick", "nether_brick", "nether_bricks"}},
    {T(1, 14), {"cloth_8", "wool_colored_silver", "light_gray_wool"}},
    {T(13, 14), {"lava", "lava_still", "lava_still"}},
};

} // namespace

const std::vector<TBlockTile>& BlockTiles()
{
    return Tiles;
}

std::string BlockFolder(TBlockEra era)
{
    switch (era) {
    case TBlockEra::Flat:
        return "textures/blocks/";
    case TBlockEra::Blocks:
        return "assets/minecraft/textures/blocks/";
    case TBlockEra::Block:
        break;
    }
    return "assets/minecraft/textures/block/";
}

std::vector<std::string> BlockPictureNames(const TBlockTile& tile, TBlockEra era)
{
    std::vector<std::string> names;
    const std::string all = tile.Names[static_cast<int>(era)];
    const std::string folder = BlockFolder(era);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t bar = all.find('|', start);
        if (bar == std::string::npos)
            bar = all.size();
        if (bar > start)
            names.push_back(folder + all.substr(start, bar - start) + ".png");
        start = bar + 1;
    }
    return names;
}

std::uint32_t TintColour(TBlockTint tint, TBlockEra era)
{
    switch (tint) {
    case TBlockTint::Grass:
        return 0x91BD59;
    case TBlockTint::Foliage:
        return 0x48B518;
    case TBlockTint::Spruce:
        return 0x619961;
    case TBlockTint::Water:
        return era == TBlockEra::Block ? 0x3F76E4 : 0xFFFFFF;
    case TBlockTint::None:
        break;
    }
    return 0xFFFFFF;
}
