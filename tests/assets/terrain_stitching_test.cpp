/*
 * Checks how the separate block pictures of a game are put together into one terrain of 16 x 16
 * tiles, and how a mounted install supplies it. The first tests give stitchTerrain a reader over a
 * map in memory, so names, tints and sizes need no archive. The MountedInstall tests write an
 * install to a temporary folder, call mountGameFiles and only then ask for the terrain, skins or
 * menu background, which depend on what the stack has mounted. A stitched terrain is also kept in
 * a cache folder, and the data folder's terrain.png stands in when nothing can be stitched.
 */
#include "assets/terrain_stitching.h"

#include "assets/game_mount.h"
#include "assets/menu_background.h"
#include "assets/stitched_terrain.h"
#include "assets/archive_stack.h"
#include "assets_test_helpers.h"
#include "modern_install.h"
#include "settings/settings.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace lumbra;

namespace
{

// Block pictures by archive name, read as from an archive.
using Pictures = std::map<std::string, std::string>;

// The returned reader holds a reference to the map, not a copy, so the map must outlive it. A
// temporary works only when the reader is used up within the same statement, as in
// stitchTerrain(era, Reader({})).
PictureReader Reader(const Pictures& pictures)
{
    return [&pictures](const std::string& name, std::string& bytes) {
        auto it = pictures.find(name);
        if (it == pictures.end())
            return false;
        // Adds to the end of bytes instead of replacing them, so the caller has to pass an empty
        // string. A missing name returns false and leaves bytes alone.
        bytes += it->second;
        return true;
    };
}

// A square PNG of one colour, which stays that colour however it is scaled, so tests can sample it
// at any tile size.
std::string Flat(int size, Rgba colour)
{
    return EncodePng(TestPicture(size, size, colour));
}

// The colour at the middle of a tile of a stitched terrain of that tile size.
Rgba TileMiddle(const QImage& terrain, int column, int row, int tileSize = 16)
{
    return PixelFromTop(terrain, column * tileSize + tileSize / 2, row * tileSize + tileSize / 2);
}

// Multiplies a level by one channel of a 0xRRGGBB tint; shift is 16 for red, 8 for green and 0 for
// blue. The division rounds down: 200 with the red of 0x91BD59 gives 200 * 145 / 255 = 113.
std::uint8_t Times(std::uint8_t level, std::uint32_t tint, int shift)
{
    return static_cast<std::uint8_t>(level * ((tint >> shift) & 0xFF) / 255);
}

// The expected colour of an opaque grey pixel under a tint. Grey 200 under 0x91BD59 becomes (113,
// 148, 69).
Rgba Tinted(std::uint8_t level, std::uint32_t tint)
{
    return Rgba{Times(level, tint, 16), Times(level, tint, 8), Times(level, tint, 0), 255};
}

const Rgba Red{200, 10, 10, 255}, Blue{10, 10, 200, 255};

// The test's own archive and data folders.
class MountedInstall : public testing::Test
{
protected:
    // Points the application folder at a temporary one and puts a complete terrain.png there, the
    // picture that tests fall back to when the install has none to offer.
    MountedInstall() : AppDir("LUMBRA_APP_DIR", App.Path()), Zips(App / "Lumbra_Data/Images/")
    {
        Options.minecraftDir = Game.Path();
        WritePng(App / "Lumbra_Data/Images/terrain.png", GameTerrain());
    }
    std::string CacheFolder() const { return App / "Lumbra_Data/Images/Stitched/"; }

    // The order of these members matters: they are initialised from top to bottom, and both AppDir
    // and Zips take their paths from App.
    TempDir App, Game;
    ScopedEnv AppDir;
    ArchiveStack Zips;
    // The settings the mounts read: the test's game folder.
    Settings Options;
};

} // namespace

// Offers one picture at a time and checks where it lands. The same file name can mean different
// blocks: stonebrick.png fills tile (0, 1) in the Flat era but tile (6, 3) in the Blocks era.
TEST(TerrainStitching, EachEraTakesTheTileFromItsOwnNames)
{
    struct Case {
        TileNameEra Era;
        std::string Name;
        // The tiles the picture must fill; an empty set means that the era does not know the name.
        std::set<std::pair<int, int>> Tiles; // (column, row)
    };
    const std::string flat = "textures/blocks/", middle = "assets/minecraft/textures/blocks/",
                      today = "assets/minecraft/textures/block/";
    // Planks fill their own tile and stand in for the chest's three faces.
    const std::set<std::pair<int, int>> planks = {{4, 0}, {9, 1}, {10, 1}, {11, 1}};
    const Case cases[] = {
        {TileNameEra::Flat, flat + "stone.png", {{1, 0}}},
        {TileNameEra::Flat, flat + "stonebrick.png", {{0, 1}}}, // cobblestone at first
        {TileNameEra::Flat, flat + "stonebricksmooth.png", {{6, 3}}},
        {TileNameEra::Flat, flat + "wood.png", planks},
        {TileNameEra::Blocks, middle + "stonebrick.png", {{6, 3}}}, // stone bricks later
        {TileNameEra::Blocks, middle + "cobblestone.png", {{0, 1}}},
        {TileNameEra::Blocks, middle + "planks_oak.png", planks},
        {TileNameEra::Block, today + "oak_planks.png", planks},
        {TileNameEra::Block, today + "stone_bricks.png", {{6, 3}}},
        {TileNameEra::Block, today + "smooth_stone_slab_side.png", {{5, 0}}},
        {TileNameEra::Block, today + "stone_slab_side.png", {{5, 0}}}, // before the slab's rename
        {TileNameEra::Block, today + "smooth_stone.png", {{6, 0}}},
        {TileNameEra::Block, today + "white_wool.png", {{0, 4}}},
        {TileNameEra::Block, today + "orange_wool.png", {{2, 13}}},
        {TileNameEra::Block, today + "stone.png", {{1, 0}}},
        // Names of another era are not read.
        {TileNameEra::Block, middle + "stone.png", {}},
        {TileNameEra::Blocks, today + "stone.png", {}},
    };
    for (const Case& c : cases) {
        const Pictures pictures = {{c.Name, Flat(16, Red)}};
        QImage terrain = stitchTerrain(c.Era, Reader(pictures));
        // When no name matches, the result is a null image and not a clear terrain, which is how
        // callers tell that there was nothing to stitch.
        if (c.Tiles.empty()) {
            EXPECT_TRUE(terrain.isNull()) << c.Name;
            continue;
        }
        ASSERT_FALSE(terrain.isNull()) << c.Name;
        ASSERT_EQ(unsigned(terrain.width()), 256u);
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column) {
                // All 256 tiles are looked at, so a picture that also lands in a tile it does not
                // belong to fails as well.
                const bool mine = c.Tiles.count({column, row}) > 0;
                EXPECT_EQ(TileMiddle(terrain, column, row), mine ? Red : (Rgba{0, 0, 0, 0}))
                    << c.Name << " tile " << column << "," << row;
            }
    }
}

// Uses the same grey for everything that is tinted, so each tile's result depends on its tint
// alone, and an untinted stone of that grey for contrast.
TEST(TerrainStitching, TintsOverlaysAndFirstFrames)
{
    const std::string today = "assets/minecraft/textures/block/";
    const std::uint8_t grey = 200;
    // Only the top 4 of the overlay's 16 rows are opaque, which lets the side picture show through
    // from row 4 down.
    TestPicture overlay(16, 16, (Rgba{0, 0, 0, 0}));
    overlay.FillRect(0, 0, 16, 4, Rgba{grey, grey, grey, 255});
    // An animation strip of four 16 x 16 frames, grey in the first and red in the rest. Squeezing
    // the whole strip into a tile or taking a later frame would bring red into the result.
    TestPicture water(16, 64, Red);
    water.FillRect(0, 0, 16, 16, Rgba{grey, grey, grey, 255});
    const Pictures pictures = {
        {today + "grass_block_top.png", Flat(16, Rgba{grey, grey, grey, 255})},
        {today + "grass_block_side.png", Flat(16, Blue)},
        {today + "grass_block_side_overlay.png", EncodePng(overlay)},
        {today + "oak_leaves.png", Flat(16, Rgba{grey, grey, grey, 255})},
        {today + "spruce_leaves.png", Flat(16, Rgba{grey, grey, grey, 255})},
        {today + "short_grass.png", Flat(16, Rgba{grey, grey, grey, 255})},
        {today + "water_still.png", EncodePng(water)},
        {today + "stone.png", Flat(16, Rgba{grey, grey, grey, 255})},
    };
    QImage terrain = stitchTerrain(TileNameEra::Block, Reader(pictures));
    ASSERT_FALSE(terrain.isNull());
    EXPECT_EQ(TileMiddle(terrain, 0, 0), Tinted(grey, 0x91BD59)) << "grass top";
    EXPECT_EQ(TileMiddle(terrain, 4, 3), Tinted(grey, 0x48B518)) << "oak leaves";
    EXPECT_EQ(TileMiddle(terrain, 4, 8), Tinted(grey, 0x619961)) << "spruce leaves";
    EXPECT_EQ(TileMiddle(terrain, 7, 2), Tinted(grey, 0x91BD59)) << "tall grass";
    EXPECT_EQ(TileMiddle(terrain, 13, 12), Tinted(grey, 0x3F76E4)) << "water's first frame, tinted";
    EXPECT_EQ(TileMiddle(terrain, 1, 0), (Rgba{grey, grey, grey, 255})) << "stone is not tinted";
    // The grass side: the tinted overlay over its top quarter, the side below.
    EXPECT_EQ(PixelFromTop(terrain, 3 * 16 + 5, 1), Tinted(grey, 0x91BD59));
    // Row 10 lies below the overlay and keeps the side's plain blue, so the tint goes on the
    // overlay before the two are joined and not on the finished tile.
    EXPECT_EQ(PixelFromTop(terrain, 3 * 16 + 5, 10), Blue);
    // The overlay also gets tile (6, 2) to itself; its middle, row 8, is below the four opaque
    // rows and therefore clear.
    EXPECT_EQ(TileMiddle(terrain, 6, 2), (Rgba{0, 0, 0, 0})) << "the overlay's own tile, clear below";

    // Before today's names water was blue itself.
    const Pictures older = {{"assets/minecraft/textures/blocks/water_still.png", EncodePng(water)}};
    QImage olderTerrain = stitchTerrain(TileNameEra::Blocks, Reader(older));
    ASSERT_FALSE(olderTerrain.isNull());
    // The same strip read under the Blocks era keeps its grey: the water tint depends on the era,
    // while taking the first frame does not.
    EXPECT_EQ(TileMiddle(olderTerrain, 13, 12), (Rgba{grey, grey, grey, 255}));
}

// The largest picture sets the tile size for the whole terrain, but not beyond
// kMaxStitchedTileSize. The 512-pixel stone shrinks to that size and the 16-pixel dirt grows to
// it.
TEST(TerrainStitching, OversizedPicturesShrinkToTheLargestTile)
{
    const std::string today = "assets/minecraft/textures/block/";
    const Pictures pictures = {{today + "stone.png", Flat(512, Red)}, {today + "dirt.png", Flat(16, Blue)}};
    QImage terrain = stitchTerrain(TileNameEra::Block, Reader(pictures));
    ASSERT_FALSE(terrain.isNull());
    EXPECT_EQ(unsigned(terrain.width()), 16 * kMaxStitchedTileSize);
    EXPECT_EQ(TileMiddle(terrain, 1, 0, kMaxStitchedTileSize), Red);
    EXPECT_EQ(TileMiddle(terrain, 2, 0, kMaxStitchedTileSize), Blue);
}

TEST(TerrainStitching, NoPictureNoTerrainAndTheEraFromTheFolderThatHasThem)
{
    EXPECT_TRUE(stitchTerrain(TileNameEra::Block, Reader({})).isNull());
    // A picture that cannot be decoded counts as missing, and as it is the only one, there is no
    // terrain.
    const Pictures damaged = {{"assets/minecraft/textures/block/stone.png", "not a picture"}};
    EXPECT_TRUE(stitchTerrain(TileNameEra::Block, Reader(damaged)).isNull());

    struct Case {
        std::string Name;
        // No value when none of the three folders has a block picture, as with the old single
        // terrain.png.
        std::optional<TileNameEra> Era;
    };
    const Case cases[] = {
        {"textures/blocks/dirt.png", TileNameEra::Flat},
        {"assets/minecraft/textures/blocks/stone.png", TileNameEra::Blocks},
        {"assets/minecraft/textures/block/dirt.png", TileNameEra::Block},
        {"terrain.png", std::nullopt},
    };
    for (const Case& c : cases) {
        // A single stone or dirt picture is enough to settle the era.
        const Pictures pictures = {{c.Name, Flat(16, Red)}};
        EXPECT_EQ(detectBlockEra(Reader(pictures)), c.Era) << c.Name;
    }
}

// The pack is looked at first for each tile and the jar after it, so a pack that covers few blocks
// still gives a full terrain. Its larger tiles decide the size, and the jar's tiles are scaled up
// to match.
TEST_F(MountedInstall, AHighResolutionPackGivesABiggerTerrainAndTheJarFillsItsGaps)
{
    for (const bool unpacked : {false, true}) {
        SCOPED_TRACE(unpacked ? "unpacked pack" : "zipped pack");
        TempDir game;
        ModernInstallOptions options;
        options.Packs.push_back(ResourcePackOptions{});
        options.Packs[0].Unpacked = unpacked;
        ASSERT_TRUE(MakeModernInstall(game.Path(), options));
        Options.minecraftDir = game.Path();
        Options.texturePack = "Pack.zip";
        // A stack local to the loop, since the fixture's Zips would carry the mounts of the first
        // round into the second.
        ArchiveStack zips(App / "Lumbra_Data/Images/");
        mountGameFiles(zips, Options);
        ASSERT_TRUE(zips.mountedGame.modern);
        // The pack and the version's jar, one mount each.
        ASSERT_EQ(zips.count(), 2);

        QImage terrain = loadTerrainPicture(&zips);
        ASSERT_FALSE(terrain.isNull());
        // 16 tiles of the pack's 32 pixels make 512, where the jar alone would give 256.
        EXPECT_EQ(unsigned(terrain.width()), 512u);
        EXPECT_EQ(unsigned(terrain.height()), 512u);
        EXPECT_EQ(TileMiddle(terrain, 1, 0, 32), PackTileColour(0, 1, 0)) << "the pack's stone";
        EXPECT_EQ(TileMiddle(terrain, 2, 0, 32), GameTileColour(2, 0)) << "the jar's dirt, grown";
        EXPECT_EQ(TileMiddle(terrain, 0, 1, 32), GameTileColour(0, 1)) << "the jar's cobblestone";
    }
}

// The steps build on each other: the first load stitches and writes the cache, the second must
// read it, and a changed jar must make it useless.
TEST_F(MountedInstall, TheSecondStartReadsTheCacheAndANewJarStitchesAgain)
{
    ASSERT_TRUE(MakeModernInstall(Game.Path()));
    mountGameFiles(Zips, Options);
    QImage first = loadTerrainPicture(&Zips);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(TileMiddle(first, 1, 0), GameTileColour(1, 0));
    // The file name is worked out from what is mounted, so it is taken here, before the jar
    // changes, and still names the old cache at the end.
    const std::string cache = stitchedTerrainCacheFile(Zips, CacheFolder());
    ASSERT_TRUE(TestFileExists(cache));

    // A cache with other content shows that the next load reads it, not the jar.
    WriteTestFile(cache, compressPictureCache(EncodePng(TestPicture(256, 256, Red))));
    QImage second = loadTerrainPicture(&Zips);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(TileMiddle(second, 1, 0), Red);

    // A changed jar is another key: stitched again, and the stale cache goes.
    ModernInstallOptions bigger;
    // Only the tile size differs. The version and the jar's path stay the same, so the key has to
    // depend on more than those.
    bigger.Versions[0].TileSize = 32;
    ASSERT_TRUE(MakeModernInstall(Game.Path(), bigger));
    // Mounted on a new stack, because the first one was set up from the jar before it was
    // replaced.
    ArchiveStack remounted(App / "Lumbra_Data/Images/");
    mountGameFiles(remounted, Options);
    QImage third = loadTerrainPicture(&remounted);
    ASSERT_FALSE(third.isNull());
    // 16 x 32 = 512 shows that the new jar was read; the doctored cache was 256 wide and red.
    EXPECT_EQ(unsigned(third.width()), 512u);
    EXPECT_FALSE(TestFileExists(cache));
}

// Two ways for a jar to be useless, a file that is no archive and an archive without block
// pictures. Neither may stop the program or leave it without a terrain.
TEST_F(MountedInstall, DamagedOrEmptyJarsLeaveTheDataFolderTerrain)
{
    CapturedLog log;
    ModernInstallOptions options;
    // Keeps the helper from writing a jar, so the test can put its own file in that place.
    options.Versions[0].Jar = false;
    ASSERT_TRUE(MakeModernInstall(Game.Path(), options));
    WriteTestFile(Game / "versions/1.20.1/1.20.1.jar", "this is no zip archive");
    EXPECT_NO_THROW(mountGameFiles(Zips, Options));
    // The failed mount is reported in the log by the jar's name instead of by an exception.
    EXPECT_NE(log.All().find("1.20.1.jar"), std::string::npos) << log.All();
    QImage terrain = loadTerrainPicture(&Zips);
    ASSERT_FALSE(terrain.isNull());
    EXPECT_EQ(TileMiddle(terrain, 1, 0), GameTileColour(1, 0));

    // A jar without block pictures: the data folder's terrain as well.
    ASSERT_TRUE(WriteZip(Game / "versions/1.20.1/1.20.1.jar", {{"readme.txt", "nothing here"}}));
    ArchiveStack remounted(App / "Lumbra_Data/Images/");
    mountGameFiles(remounted, Options);
    // The modern flag describes the install's layout, so it is set even though this jar offers no
    // pictures.
    EXPECT_TRUE(remounted.mountedGame.modern);
    terrain = loadTerrainPicture(&remounted);
    ASSERT_FALSE(terrain.isNull());
    EXPECT_EQ(TileMiddle(terrain, 1, 0), GameTileColour(1, 0));
    EXPECT_FALSE(std::filesystem::exists(CacheFolder())) << "nothing stitched, nothing cached";
}

// Callers ask for a skin by its old name, such as mob/char.png, and get back the path that the
// mounted jar uses for it.
TEST_F(MountedInstall, SkinsAndMenuBackgroundOfEachEra)
{
    struct Case {
        JarEra Era;
        std::string Steve, Zombie;
        // Whether the jar still has the options backdrop; the last case leaves it out to reach the
        // fallback to the dirt block.
        bool OptionsBackground;
    };
    const std::string entity = "assets/minecraft/textures/entity/";
    const Case cases[] = {
        {JarEra::Flat, "mob/char.png", "mob/zombie.png", true},
        {JarEra::Blocks, entity + "steve.png", entity + "zombie/zombie.png", true},
        {JarEra::Block, entity + "player/wide/steve.png", entity + "zombie/zombie.png", true},
        {JarEra::Block, entity + "player/wide/steve.png", entity + "zombie/zombie.png", false},
    };
    for (const Case& c : cases) {
        TempDir game;
        ModernInstallOptions options;
        options.Versions[0].Era = c.Era;
        options.Versions[0].OptionsBackground = c.OptionsBackground;
        ASSERT_TRUE(MakeModernInstall(game.Path(), options));
        Options.minecraftDir = game.Path();
        ArchiveStack zips(App / "Lumbra_Data/Images/");
        mountGameFiles(zips, Options);
        EXPECT_EQ(gameSkinName(&zips, "mob/char.png"), c.Steve);
        EXPECT_EQ(gameSkinName(&zips, "mob/zombie.png"), c.Zombie);

        QImage menu = gameMenuBackground(&zips);
        ASSERT_FALSE(menu.isNull());
        EXPECT_EQ(unsigned(menu.width()), 256u);
        // Opaque, so it goes up without alpha and the frame need not clear under it.
        EXPECT_FALSE(menu.hasAlphaChannel());
        // Darkened to a quarter, as the game draws it; the dirt block where the backdrop is gone.
        const Rgba source = c.OptionsBackground ? OptionsBackgroundColour() : GameTileColour(2, 0);
        // 64 / 255 is about a quarter, and the division rounds down: a channel of 200 becomes
        // 12800 / 255 = 50. Alpha is set to 255 and not scaled with the colours.
        const Rgba expected{static_cast<std::uint8_t>(source.R * 64 / 255),
                             static_cast<std::uint8_t>(source.G * 64 / 255),
                             static_cast<std::uint8_t>(source.B * 64 / 255), 255};
        EXPECT_EQ(PixelFromTop(menu, 100, 37), expected);
    }

    // The old layout keeps the data folder's backdrop.
    EXPECT_TRUE(gameMenuBackground(&Zips).isNull());
}

// A mod loader's version builds on a plain game version and may have no jar of its own. The
// pictures must then come from the jar of the version it builds on, while the mounted version is
// still the loader's.
TEST_F(MountedInstall, AModLoaderPlayedLastMountsTheGamesPicturesAndSkins)
{
    const struct {
        const char* Name;
        ModLoader Loader;
        // True where the loader's version folder holds its own jar, which is then the one to
        // mount.
        bool OwnJar;
    } cases[] = {{"Fabric", ModLoader::Fabric, false},     {"Quilt", ModLoader::Quilt, false},
                 {"Forge", ModLoader::Forge, false},       {"older Forge", ModLoader::LegacyForge, false},
                 {"NeoForge", ModLoader::NeoForge, false}, {"OptiFine", ModLoader::OptiFine, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        CapturedLog log;
        TempDir game;
        ModernInstallOptions options;
        options.Music = false;
        const VersionOptions loader = LoaderVersion(c.Loader, options.Versions[0]);
        options.Versions.push_back(loader);
        // The Loader profile has the later time of last use, and that makes its version the one to
        // mount.
        options.Profiles = {{"", "latest-release", "latest-release", "2024-01-01T10:00:00.000Z"},
                            {"Loader", "custom", loader.Id, "2024-07-01T10:00:00.000Z"}};
        ASSERT_TRUE(MakeModernInstall(game.Path(), options));
        Options.minecraftDir = game.Path();
        ArchiveStack zips(App / "Lumbra_Data/Images/");
        mountGameFiles(zips, Options);
        ASSERT_TRUE(zips.mountedGame.modern);
        EXPECT_EQ(zips.mountedGame.version.id, loader.Id);
        // One mount only: the loader's jar or the base game's, never both.
        ASSERT_EQ(zips.count(), 1);
        const std::string jarOf = c.OwnJar ? loader.Id : "1.20.1";
        EXPECT_EQ(zips.mounted(0).fileName, game / ("versions/" + jarOf + "/" + jarOf + ".jar"));
        EXPECT_EQ(gameSkinName(&zips, "mob/char.png"), "assets/minecraft/textures/entity/player/wide/steve.png");
        // Starts with the other value, so the check below proves that loadTerrainPicture sets it.
        // InPicture means the tints are already in the pixels and must not be applied a second
        // time.
        TerrainColours colours = TerrainColours::FixedGreen;
        const QImage terrain = loadTerrainPicture(&zips, &colours);
        ASSERT_FALSE(terrain.isNull());
        EXPECT_EQ(colours, TerrainColours::InPicture);
        EXPECT_EQ(TileMiddle(terrain, 1, 0), GameTileColour(1, 0));
        // A loader version without a jar is a normal install, so nothing about it may reach the
        // log.
        EXPECT_TRUE(log.All().empty()) << log.All();
    }
}
