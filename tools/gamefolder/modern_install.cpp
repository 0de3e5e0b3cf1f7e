/*
 * Builds a game installation in today's layout: version folders with JSON descriptions and jars,
 * resource packs, launcher profiles and an asset store with its indexes. MakeModernInstall walks
 * the options in that order and gathers the asset index names from the versions on the way, so the
 * music comes last. Picture names and folders depend on the era, while the colours come from the
 * same functions as the old layout's. Sounds are found by a hash of their name, and ObjectPath and
 * WriteMusic must go on using the same hash. LoaderVersion only prepares options, which the caller
 * adds to the list.
 */
#include "modern_install.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace lumbra {

namespace fs = std::filesystem;

namespace
{

// The error code is not looked at, because a folder that could not be made shows up as a file that
// cannot be opened, and the stream state reports that.
bool WriteText(const std::string& path, const std::string& text)
{
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// Puts the text in as it is, with no escaping, so it must hold no quotes, backslashes or control
// characters if the JSON is to parse.
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// A stand-in for the game's content hashes: 40 hex digits from the name
// (the saver looks objects up by hash and never checks one).
std::string NameHash(const std::string& name)
{
    std::string hex;
    // FNV-1a with its 64-bit start value and prime. The hash is not reset between rounds, so each
    // group of digits depends on the ones before it.
    std::uint64_t hash = 14695981039346656037ull;
    // One round gives 16 hex digits, so three rounds make 48 and the cut below leaves 40. The
    // round number is added to the name, so each round hashes a different text.
    for (int round = 0; hex.size() < 40; ++round) {
        for (unsigned char c : name + std::to_string(round)) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // Sixteen digits and the closing zero. The padding in the format matters: without it a
        // hash with leading zeros would give fewer digits.
        char part[17];
        std::snprintf(part, sizeof part, "%016llx", static_cast<unsigned long long>(hash));
        hex += part;
    }
    return hex.substr(0, 40);
}

Rgba Grey()
{
    return Rgba{GreyTileLevel, GreyTileLevel, GreyTileLevel, 255};
}

// Two tiles are picked out by their place in the GeneratedBlocks table and get pictures of their
// own; the rest are one flat colour. If those rows move in the table, the numbers here must
// follow.
TestPicture BlockPicture(const GeneratedBlock& block, int size)
{
    if (block.Column == 6 && block.Row == 2) {
        // The grass side overlay: grey blades over the top quarter, clear below.
        TestPicture overlay(size, size, Rgba{0, 0, 0, 0});
        // With 16-pixel tiles the grey covers rows 0 to 3 and the other twelve stay transparent.
        overlay.FillRect(0, 0, size, size / 4, Grey());
        return overlay;
    }
    if (block.Column == 13 && block.Row == 12) {
        // Water: four animation frames down the picture; only the first is shown.
        TestPicture frames(size, 4 * size, Rgba{255, 0, 255, 255});
        frames.FillRect(0, 0, size, size, GameTileColour(block.Column, block.Row));
        return frames;
    }
    return TestPicture(size, size, block.Grey ? Grey() : GameTileColour(block.Column, block.Row));
}

// A square skin's bottom half (second layer, left limbs) in a colour of its own.
TestPicture SquareSkin(const std::string& mob)
{
    TestPicture classic = Skin(mob);
    TestPicture square(64, 64, Rgba{255, 0, 255, 255});
    // The classic skin is 64 x 32 and fills the top half exactly. Rows 32 to 63 keep the magenta,
    // which shows up if a reader takes the wrong half.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            square.At(x, y) = classic.At(x, y);
    return square;
}

// The era decides both where the skins lie and what shape they have; the pack number only changes
// the colours, with -1 for the game's own.
std::vector<ZipEntry> SkinEntries(JarEra era, int pack)
{
    std::vector<ZipEntry> entries;
    const std::string entity = "assets/minecraft/textures/entity/";
    switch (era) {
    case JarEra::Flat:
        for (const char* mob : {"char", "zombie", "creeper"})
            entries.push_back({std::string("mob/") + mob + ".png", EncodePng(Skin(mob, pack))});
        break;
    case JarEra::Blocks:
        entries.push_back({entity + "steve.png", EncodePng(Skin("char", pack))});
        entries.push_back({entity + "zombie/zombie.png", EncodePng(Skin("zombie", pack))});
        entries.push_back({entity + "creeper/creeper.png", EncodePng(Skin("creeper", pack))});
        break;
    // Player and zombie are square here, the creeper keeps the 64 x 32 layout. SquareSkin takes no
    // pack number, so this era suits only the game's jar; MakeModernInstall asks for Blocks when a
    // pack is of this era.
    case JarEra::Block:
        entries.push_back({entity + "player/wide/steve.png", EncodePng(SquareSkin("char"))});
        entries.push_back({entity + "zombie/zombie.png", EncodePng(SquareSkin("zombie"))});
        entries.push_back({entity + "creeper/creeper.png", EncodePng(Skin("creeper", pack))});
        break;
    }
    return entries;
}

// Assembles the JSON by hand. The jar, asset index and parent keys are left out when their option
// is empty, so a reader sees a missing key and not an empty string.
std::string VersionDescription(const VersionOptions& version)
{
    std::string json = "{\n  \"id\": " + Quoted(version.Id) + ",\n  \"type\": " + Quoted(version.Type) +
                       ",\n  \"releaseTime\": " + Quoted(version.ReleaseTime) +
                       ",\n  \"time\": " + Quoted(version.ReleaseTime) +
                       ",\n  \"mainClass\": " + Quoted(version.MainClass);
    json += ",\n  \"libraries\": [";
    // The separator goes before each item but the first, so an empty list gives [] and no comma
    // trails.
    for (std::size_t i = 0; i < version.Libraries.size(); ++i)
        json += std::string(i ? ", " : "") + "{\"name\": " + Quoted(version.Libraries[i]) + "}";
    json += "]";
    if (!version.JarOf.empty())
        json += ",\n  \"jar\": " + Quoted(version.JarOf);
    if (!version.AssetIndex.empty())
        json += ",\n  \"assetIndex\": {\"id\": " + Quoted(version.AssetIndex) + ", \"totalSize\": 1}";
    if (!version.InheritsFrom.empty())
        json += ",\n  \"inheritsFrom\": " + Quoted(version.InheritsFrom);
    json += "\n}\n";
    // Cuts the text in half. The closing brace of the outer object is its last sign but one, so
    // what remains can never be complete JSON.
    if (version.DamagedDescription)
        json = json.substr(0, json.size() / 2);
    return json;
}

// Stores each sound under its hash and lists the same names in each index given. With no indexes
// the objects are still written, but nothing points to them.
bool WriteMusic(const std::string& root, const ModernInstallOptions& options,
                const std::vector<std::string>& indexes)
{
    struct Tone {
        const char* Name;
        int Rate;
        std::vector<double> Frequencies;
    };
    // The number of frequencies is also the number of channels, so {440} is mono and {660, 660} is
    // stereo.
    const Tone tones[] = {
        {"minecraft/sounds/music/game/calm1.ogg", 22050, {440}},
        {"minecraft/sounds/music/menu/menu1.ogg", 44100, {660, 660}},
        {"minecraft/sounds/records/cat.ogg", 44100, {880, 880}},
        {"minecraft/sounds/ambient/cave/cave1.ogg", 22050, {220}},
    };
    bool ok = true;
    std::string objects;
    // Each sound's line ends in a comma, which is valid only because the language file is added
    // after the loop, without one. A new entry belongs before that last one.
    for (const Tone& tone : tones) {
        ok = WriteOggTone(root + ObjectPath(tone.Name), options.MusicSeconds, tone.Rate, tone.Frequencies) &&
             ok;
        objects +=
            "    " + Quoted(tone.Name) + ": {\"hash\": " + Quoted(NameHash(tone.Name)) + ", \"size\": 1},\n";
    }
    const std::string language = "minecraft/lang/en_us.json";
    ok = WriteText(root + ObjectPath(language), "{}") && ok;
    objects += "    " + Quoted(language) + ": {\"hash\": " + Quoted(NameHash(language)) + ", \"size\": 2}\n";
    // An index named by several versions is simply written again with the same text.
    for (const std::string& index : indexes)
        ok = WriteText(root + "assets/indexes/" + index + ".json",
                       "{\n  \"objects\": {\n" + objects + "  }\n}\n") &&
             ok;
    return ok;
}

} // namespace

// Each row gives a tile's column and row, its names in the three eras and whether it is grey. The
// names are picked by the era's number, so their order must follow JarEra: Flat, Blocks, Block.
// The same name can mean different tiles: "stonebrick" is (0, 1) in the first era and (6, 3) in
// the second. The table is built on the first call and shared by reference afterwards.
const std::vector<GeneratedBlock>& GeneratedBlocks()
{
    static const std::vector<GeneratedBlock> blocks = {
        {0, 0, {"grass_top", "grass_top", "grass_block_top"}, true},
        {1, 0, {"stone", "stone", "stone"}, false},
        {2, 0, {"dirt", "dirt", "dirt"}, false},
        {3, 0, {"grass_side", "grass_side", "grass_block_side"}, false},
        {6, 2, {"grass_side_overlay", "grass_side_overlay", "grass_block_side_overlay"}, true},
        {4, 0, {"wood", "planks_oak", "oak_planks"}, false},
        {5, 0, {"stoneslab_side", "stone_slab_side", "smooth_stone_slab_side"}, false},
        {0, 1, {"stonebrick", "cobblestone", "cobblestone"}, false},
        {6, 3, {"stonebricksmooth", "stonebrick", "stone_bricks"}, false},
        {1, 1, {"bedrock", "bedrock", "bedrock"}, false},
        {2, 1, {"sand", "sand", "sand"}, false},
        {3, 1, {"gravel", "gravel", "gravel"}, false},
        {7, 2, {"tallgrass", "tallgrass", "short_grass"}, true},
        {4, 3, {"leaves", "leaves_oak", "oak_leaves"}, true},
        {13, 12, {"water", "water_still", "water_still"}, false},
    };
    return blocks;
}

// Describes a version that builds on base and leans on it for what it lacks. The base must be in
// the same install, since only its Id is recorded here.
VersionOptions LoaderVersion(ModLoader loader, const VersionOptions& base)
{
    VersionOptions version;
    version.InheritsFrom = base.Id;
    // Era and tile size matter only where the loader's jar holds pictures; they then match those
    // of the base.
    version.Era = base.Era;
    version.TileSize = base.TileSize;
    version.Type = "release";
    version.AssetIndex.clear(); // the game's version names it
    // Off unless a case below turns it on, so LegacyForge and NeoForge get a description and no
    // jar.
    version.Jar = false;
    // Installers date their version by the install, newer than any game release here.
    const std::string installed = "2024-05-10T12:00:00+0000";
    switch (loader) {
    case ModLoader::Fabric:
    case ModLoader::Quilt: {
        const bool fabric = loader == ModLoader::Fabric;
        version.Id = std::string(fabric ? "fabric-loader-0.15.11-" : "quilt-loader-0.26.0-") + base.Id;
        version.ReleaseTime = installed;
        version.MainClass = fabric ? "net.fabricmc.loader.impl.launch.knot.KnotClient"
                                   : "org.quiltmc.loader.impl.launch.knot.KnotClient";
        version.Libraries = {fabric ? "net.fabricmc:fabric-loader:0.15.11" : "org.quiltmc:quilt-loader:0.26.0",
                             "net.fabricmc:intermediary:" + base.Id, "org.ow2.asm:asm:9.7"};
        version.Jar = true;
        // The jar exists but has no bytes at all, so a reader that picks it because it is there
        // finds no archive in it.
        version.Content = JarContent::Empty;
        break;
    }
    case ModLoader::Forge:
        version.Id = base.Id + "-forge-47.2.0";
        version.ReleaseTime = installed;
        version.MainClass = "cpw.mods.bootstraplauncher.BootstrapLauncher";
        version.Libraries = {"net.minecraftforge:forge:" + base.Id + "-47.2.0:universal",
                             "cpw.mods:bootstraplauncher:1.1.2"};
        // Some of its installers leave a jar of their own code beside the description.
        version.Jar = true;
        version.Content = JarContent::CodeOnly;
        break;
    case ModLoader::LegacyForge:
        version.Id = base.Id + "-Forge10.13.4.1614";
        // A date before any game release, unlike the install date of the other loaders, so sorting
        // by date puts this version last, not first.
        version.ReleaseTime = "1960-01-01T00:00:00-0700";
        version.MainClass = "net.minecraft.launchwrapper.Launch";
        version.Libraries = {"net.minecraftforge:forge:" + base.Id + "-10.13.4.1614",
                             "net.minecraft:launchwrapper:1.12"};
        // Names the base as the owner of the jar, in addition to inheritsFrom.
        version.JarOf = base.Id;
        break;
    case ModLoader::NeoForge:
        // The other loaders carry the base's Id inside their own. This one does not, so
        // inheritsFrom is the only link to the game version.
        version.Id = "neoforge-20.4.237";
        version.ReleaseTime = installed;
        version.MainClass = "cpw.mods.bootstraplauncher.BootstrapLauncher";
        version.Libraries = {"net.neoforged:neoforge:20.4.237:universal", "cpw.mods:bootstraplauncher:1.1.2"};
        break;
    case ModLoader::OptiFine:
        version.Id = base.Id + "-OptiFine_HD_U_I6";
        version.ReleaseTime = installed;
        version.MainClass = "net.minecraft.launchwrapper.Launch";
        version.Libraries = {"optifine:OptiFine:" + base.Id + "_HD_U_I6", "optifine:launchwrapper-of:2.3"};
        version.Jar = true;
        // A full jar with the pictures of its own era and tile size, so this version can be read
        // without going to its parent.
        version.Content = JarContent::Game;
        break;
    }
    return version;
}

std::string JarBlockFolder(JarEra era)
{
    switch (era) {
    case JarEra::Flat:
        return "textures/blocks/";
    case JarEra::Blocks:
        return "assets/minecraft/textures/blocks/";
    // Leaves the switch for the return at the end, which also gives the function a result on every
    // path.
    case JarEra::Block:
        break;
    }
    return "assets/minecraft/textures/block/";
}

// Blue 80 keeps it apart from the coloured tiles, which have 40 in the game's jar and 200 to 240
// in packs.
Rgba OptionsBackgroundColour()
{
    return Rgba{160, 120, 80, 255};
}

// These must match the names in WriteMusic to the letter, because the path of a sound comes from
// hashing its name. The cave sound is written there too but is not a song, so it is left out.
std::vector<std::string> GeneratedSongNames()
{
    return {"minecraft/sounds/music/game/calm1.ogg", "minecraft/sounds/music/menu/menu1.ogg",
            "minecraft/sounds/records/cat.ogg"};
}

// The first two digits of the hash name the folder: a hash starting "ab12" lies in
// assets/objects/ab/ under its full 40 digits. The path is relative, so callers put the root in
// front.
std::string ObjectPath(const std::string& indexName)
{
    const std::string hash = NameHash(indexName);
    return "assets/objects/" + hash.substr(0, 2) + "/" + hash;
}

bool MakeModernInstall(const std::string& dir, const ModernInstallOptions& options)
{
    std::string root = dir;
    if (!root.empty() && root.back() != '/')
        root += '/';
    std::error_code ec;
    fs::create_directories(root + "versions", ec);
    // Gives up before anything is written when the folder cannot be made. Later failures only
    // clear ok, and the remaining files are still tried.
    if (ec)
        return false;
    bool ok = true;
    std::vector<std::string> indexes;
    for (const VersionOptions& version : options.Versions) {
        const std::string folder = root + "versions/" + version.Id + "/";
        ok = WriteText(folder + version.Id + ".json", VersionDescription(version)) && ok;
        // Collected even for a version that gets no jar, which is why this stands before the jar
        // checks.
        if (!version.AssetIndex.empty())
            indexes.push_back(version.AssetIndex);
        if (!version.Jar)
            continue;
        if (version.Content == JarContent::Empty) {
            // WriteText and not WriteZip, as the file is meant to be zero bytes long and not an
            // archive.
            ok = WriteText(folder + version.Id + ".jar", "") && ok;
            continue;
        }
        if (version.Content == JarContent::CodeOnly) {
            // A readable archive with no pictures in it, so opening it works and looking for a
            // texture does not.
            ok = WriteZip(folder + version.Id + ".jar",
                          {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n", true},
                           {"net/loader/Main.class", std::string("\xCA\xFE\xBA\xBE", 4), true}}) &&
                 ok;
            continue;
        }
        // Used as an index into the three names of each block, so it relies on the order of the
        // enumerators.
        const int era = static_cast<int>(version.Era);
        std::vector<ZipEntry> entries;
        for (const GeneratedBlock& block : GeneratedBlocks())
            entries.push_back({JarBlockFolder(version.Era) + block.Names[era] + ".png",
                               EncodePng(BlockPicture(block, version.TileSize))});
        for (ZipEntry& skin : SkinEntries(version.Era, -1))
            entries.push_back(std::move(skin));
        if (version.OptionsBackground)
            entries.push_back({version.Era == JarEra::Flat
                                   ? "gui/background.png"
                                   : "assets/minecraft/textures/gui/options_background.png",
                               EncodePng(TestPicture(16, 16, OptionsBackgroundColour()))});
        entries.push_back({"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n", true});
        ok = WriteZip(folder + version.Id + ".jar", entries) && ok;
    }
    for (std::size_t i = 0; i < options.Packs.size(); ++i) {
        const ResourcePackOptions& pack = options.Packs[i];
        const int number = static_cast<int>(i);
        std::vector<ZipEntry> entries;
        entries.push_back(
            {"pack.mcmeta", "{\"pack\": {\"pack_format\": 15, \"description\": \"A test pack\"}}"});
        entries.push_back({"pack.png", EncodePng(TestPicture(64, 64, PackIconColour(number)))});
        // The only block picture a pack has. It sits at tile (1, 0), so pack 0's stone is (24, 8,
        // 200) against the game's (24, 8, 40).
        if (pack.Stone)
            entries.push_back(
                {JarBlockFolder(pack.Era) + "stone.png",
                 EncodePng(TestPicture(pack.TileSize, pack.TileSize, PackTileColour(number, 1, 0)))});
        if (pack.Skins)
            for (ZipEntry& skin :
                 SkinEntries(pack.Era == JarEra::Flat ? JarEra::Flat : JarEra::Blocks, number))
                entries.push_back(std::move(skin));
        // An unpacked pack is a folder bearing the pack's file name. WriteText creates the
        // subfolders each entry name asks for.
        if (pack.Unpacked) {
            for (const ZipEntry& entry : entries)
                ok = WriteText(root + "resourcepacks/" + pack.FileName + "/" + entry.Name, entry.Bytes) && ok;
        } else {
            ok = WriteZip(root + "resourcepacks/" + pack.FileName, entries) && ok;
        }
    }
    // Works on a copy so that the entry for LastVersionId can go in front of the listed ones. It
    // then becomes "p0", and the profiles from the options move up by one.
    std::vector<LauncherProfile> profiles = options.Profiles;
    if (!options.LastVersionId.empty())
        profiles.insert(profiles.begin(), LauncherProfile{"", "latest-release", options.LastVersionId});
    // With no profile at all the launcher file is not written, so a reader meets a missing file
    // and not an empty list.
    if (!profiles.empty()) {
        std::string json = "{\n  \"profiles\": {";
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            const LauncherProfile& profile = profiles[i];
            json += std::string(i ? "," : "") + "\n    " + Quoted("p" + std::to_string(i)) +
                    ": {\"name\": " + Quoted(profile.Name) + ", \"type\": " + Quoted(profile.Type) +
                    ", \"lastVersionId\": " + Quoted(profile.LastVersionId) +
                    ", \"lastUsed\": " + Quoted(profile.LastUsed) + "}";
        }
        ok = WriteText(root + "launcher_profiles.json", json + "\n  },\n  \"version\": 3\n}\n") && ok;
    }
    // Has to follow the loop over the versions, which fills indexes.
    if (options.Music)
        ok = WriteMusic(root, options, indexes) && ok;
    return ok;
}

} // namespace lumbra
