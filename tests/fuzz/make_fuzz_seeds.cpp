// Writes the first inputs of every fuzz harness into a folder per harness,
// all made by our own fixture code: small, valid files of each kind, plus a
// few damaged ones that the tests know about.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/image_loading.h"
#include "engine/scene_table.h"
#include "fuzz_support.h"
#include "game_folder.h"
#include "picture_files.h"
#include "modern_install.h"
#include "render/font_file.h"
#include "scene/block_types.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"
#include "settings/stream_primitives.h"

using namespace lumbra;

namespace fs = std::filesystem;

namespace
{

// main sets this from its argument before the first seed is written, since Seed joins each harness
// and file name to it.
fs::path Root;
// Once set it stays set: later seeds are still written after a failure, and main turns it into
// exit code 1.
bool Failed = false;

// Puts one input at Root/harness/name, making the harness folder when needed and replacing a file
// of that name from an earlier run. Binary mode keeps line ends and zero bytes as given.
void Seed(const std::string& harness, const std::string& name, const std::string& bytes)
{
    fs::create_directories(Root / harness);
    std::ofstream file(Root / harness / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and the write then does nothing, so this
    // one test covers both.
    if (!file) {
        std::cerr << "cannot write " << (Root / harness / name) << "\n";
        Failed = true;
    }
}

// Gives the whole file unchanged, or an empty string when it cannot be opened; no error is raised
// here.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A list carries its own length, so zero bytes survive, where a string made from a plain literal
// would end at the first zero.
std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Holds both fully opaque and fully transparent pixels. The odd width matters for BMP: at 24 bits
// a row of 5 pixels takes 15 bytes, which the format pads to 16.
TestPicture SmallPicture()
{
    TestPicture picture(5, 3, Rgba{200, 40, 10, 255});
    picture.FillRect(1, 1, 2, 1, Rgba{0, 0, 0, 0});
    return picture;
}

// Both archives are written to the same scratch path, so the first must be read back and stored as
// a seed before the second replaces it.
void ArchiveSeeds(const fs::path& scratch)
{
    const std::string zip = (scratch / "seed.zip").string();
    if (WriteZip(zip, {{"terrain.png", EncodePng(SmallPicture())},
                       {"mob/char.png", EncodePng(Skin("char"))},
                       {"pack.txt", "A pack", true}}))
        Seed("zip_archive", "pack.zip", ReadFile(zip));
    // The content is 300 equal letters, so this entry is a picture by name only; its capitals also
    // differ from the terrain.png that the harness looks up.
    if (WriteZip(zip, {{"Terrain.PNG", std::string(300, 'x')}}))
        Seed("zip_archive", "one-entry.zip", ReadFile(zip));
}

void PictureSeeds()
{
    // The harness takes its first byte as the name's format: 1 png, 2 bmp, 3 gif, 5 tga.
    Seed("picture_atlas", "small.png", "\x01" + EncodePng(SmallPicture()));
    Seed("picture_atlas", "small-rgb.png", "\x01" + EncodePng(SmallPicture(), false));
    Seed("picture_atlas", "terrain.png", "\x01" + EncodePng(GameTerrain()));
    // The header states 900 million pixels, 3.6 GB at four bytes each, so this seed leads to the
    // size checks made before decoding.
    Seed("picture_atlas", "claims-huge.png", "\x01" + PngClaimingSize(30000, 30000));
    Seed("picture_atlas", "interlaced.png", "\x01" + InterlacedPng(SmallPicture()));
    Seed("picture_atlas", "palette.png",
         "\x01" + PngWithPalette(2, 2, {Rgba{1, 2, 3, 255}, Rgba{4, 5, 6, 255}}, {0, 1, 1, 0}));
    Seed("picture_atlas", "v5.bmp", std::string("\x02") + BmpFile(SmallPicture(), 32, 124));
    Seed("picture_atlas", "small.bmp", std::string("\x02") + BmpFile(SmallPicture(), 24, 40, true));
    Seed("picture_atlas", "palette.bmp",
         std::string("\x02") + BmpWithPalette(2, 2, {Rgba{1, 2, 3, 255}, Rgba{4, 5, 6, 255}}, {0, 1, 1, 0}));
    Seed("picture_atlas", "small.gif", std::string("\x03") + GifFile(SmallPicture()));
    Seed("picture_atlas", "small.tga", std::string("\x05") + TgaFile(SmallPicture(), true));
    // No format byte here: the cache harness inflates its whole input. The second seed inflates to
    // plain text, which takes the harness as far as decodeImage with bytes that are no picture.
    Seed("stf_cache", "small.stf", compressPictureCache(EncodePng(SmallPicture())));
    Seed("stf_cache", "text.stf", compressPictureCache("no picture"));
}

void FontSeeds()
{
    FontPicture picture;
    picture.width = 4;
    picture.height = 2;
    picture.bytesPerPixel = 4;
    // Fills 4 x 2 pixels of four bytes, 32 in all, the size the font harness demands of a picture
    // it reads back. The second byte peaks at 7 * 30 = 210 and so fits; pixel 5 becomes 255, 150,
    // 0, 255.
    for (std::uint32_t i = 0; i < picture.width * picture.height; ++i)
        for (std::uint8_t c : {std::uint8_t(255), std::uint8_t(i * 30), std::uint8_t(0), std::uint8_t(i % 2 ? 255 : 0)})
            picture.pixels.push_back(c);
    // The glyph is 2 wide in a picture 4 wide and as high as the picture, which gives the right
    // edge 0.5 and the bottom edge 1.
    GlyphTable block;
    block.spaceWidth = 3;
    FontGlyph a;
    a.character = u'A';
    a.width = 2;
    a.height = 2;
    a.xAdvance = 3;
    a.u1 = 0.5;
    a.v1 = 1;
    block.glyphs = {a};
    Seed("font_file", "raw.fnt", writeFontFile(picture, block, false));
    Seed("font_file", "run-length.fnt", writeFontFile(picture, block, true));
}

void SettingsSeeds(const fs::path& scratch)
{
    // Must come before saveSettings, which takes its folder from this variable; the files are then
    // read back from Lumbra_Data under scratch.
    setenv("LUMBRA_APP_DIR", scratch.c_str(), 1);
    fs::create_directories(scratch / "Lumbra_Data");
    Settings settings;
    settings.mode = 6;
    settings.texturePack = "My Pack.zip";
    settings.scale = {1.5, 0.25};
    settings.subtitles = {"Made of blocks!", "K\xC3\xA4se"};
    saveSettings(settings, TextureSwitches{}, allSceneOptions());
    Seed("settings_file", "settings.cfg", ReadFile(scratch / "Lumbra_Data/SSConfig.cfg"));
    // Mixes both kinds of line end, starts with a UTF-8 byte order mark and finishes with a key
    // that has no value.
    Seed("settings_file", "odd.cfg", "\xEF\xBB\xBF[General]\r\nMode=9\r\nAngles[1]=-3\r\n[Other]\nKey=\n");
    Seed("subtitles", "subtitles.txt", ReadFile(scratch / "Lumbra_Data/Subtitles.txt"));
    // Byte E4 is the Latin-1 form of the letter that the saved subtitles hold as C3 A4. Alone it
    // is not valid UTF-8, although the file opens with a UTF-8 mark.
    Seed("subtitles", "latin1.txt", "\xEF\xBB\xBF  first\t\r\nK\xE4se\n\n\x7F last");

    CheckedList list;
    list.add("/home/someone/Pictures/a.png", true);
    list.add("Rotating Cube", false);
    list.add("K\xC3\xA4se.ogg", true);
    if (list.saveToFile((scratch / "list.dat").string()))
        Seed("checked_list", "list.dat", ReadFile(scratch / "list.dat"));
    // Three items stated, one and a half present.
    Seed("checked_list", "cut-short.dat", Bytes({3, 0, 1, 2, 0, 'a', 'b', 0, 5, 0, 'a', 'b'}));
}

void BlockTypeSeeds()
{
    BlockTypeTable types{};
    types[1].name = "Grass";
    types[1].sides = {{{3, 0}, {3, 0}, {0, 0}, {2, 0}, {3, 0}, {3, 0}}};
    types[2].name = "K\xC3\xA4se";
    // Pairs from within 0 to 15 stand beside -1, -2 and 16, so the table also carries values below
    // and above that range.
    types[2].sides = {{{4, 3}, {-1, -1}, {15, 15}, {-1, 7}, {16, 0}, {0, -2}}};
    const std::string table = encodeBlockTypes(types);
    Seed("block_types", "table.dat", table);
    // Keeps only the first 70 bytes, so reading runs out of data before the table is complete.
    Seed("block_types", "cut-short.dat", table.substr(0, 70));
}

void StreamSeeds()
{
    // The harness picks a field by its selector modulo 5 and traps if writing the field back gives
    // other bytes. 0xBEEF has two different bytes, so a swapped order would show.
    std::ostringstream out(std::ios::binary);
    // Field selectors 0 to 4 (char, byte, word, integer, string), each followed by its field.
    streamWriteByte(out, 0);
    streamWriteChar(out, 'x');
    streamWriteByte(out, 1);
    streamWriteByte(out, 200);
    streamWriteByte(out, 2);
    streamWriteWord(out, 0xBEEF);
    streamWriteByte(out, 3);
    streamWriteInteger(out, -123456);
    streamWriteByte(out, 4);
    streamWriteString(out, "a string");
    Seed("stream_primitives", "every-field.bin", out.str());
}

// Today's game folder as the fixture code writes it, three versions deep.
void ModernSeeds(const fs::path& scratch)
{
    // Makes a game folder under scratch and returns the descriptions of a, b and c in the order
    // the version harness splits them. The options come by value, so the shortened music does not
    // reach the caller's copy.
    const auto writeInstall = [&](const std::string& name, ModernInstallOptions options) {
        options.MusicSeconds = 0.1;
        if (!MakeModernInstall((scratch / name).string(), options)) {
            std::cerr << "cannot make " << (scratch / name) << "\n";
            Failed = true;
        }
        const auto description = [&](const std::string& id) {
            return ReadFile(scratch / name / "versions" / id / (id + ".json"));
        };
        return description("a") + VersionSeparator + description("b") + VersionSeparator + description("c");
    };
    // The chain runs from c to b to a. Only a has a jar, as in the folder the version harness sets
    // up, so the other two depend on their parents.
    VersionOptions a, b, c;
    a.Id = "a";
    b.Id = "b";
    b.InheritsFrom = "a";
    b.Jar = false;
    b.AssetIndex.clear();
    c.Id = "c";
    c.InheritsFrom = "b";
    c.Jar = false;
    c.Type = "snapshot";
    c.AssetIndex.clear();
    ResourcePackOptions pack;
    pack.FileName = "Pack";
    pack.Unpacked = true;
    ModernInstallOptions options;
    options.Versions = {a, b, c};
    options.LastVersionId = "b";
    options.Packs = {pack};
    // This call creates the "modern" folder that the next three seeds are read from, so it has to
    // run first.
    Seed("version_json", "parents.json", writeInstall("modern", options));
    Seed("launcher_profiles", "launcher.json", ReadFile(scratch / "modern/launcher_profiles.json"));
    Seed("asset_index", "index.json", ReadFile(scratch / "modern/assets/indexes/5.json"));
    Seed("pack_meta", "pack.mcmeta", ReadFile(scratch / "modern/resourcepacks/Pack/pack.mcmeta"));

    // Parents in a loop, and a damaged description in the middle.
    options.Versions[0].InheritsFrom = "c";
    // Index 1 is b. The chain from a now leads to c, then to b and back to a, with b's text
    // damaged on the way.
    options.Versions[1].DamagedDescription = true;
    options.Packs.clear();
    options.Music = false;
    Seed("version_json", "loop-damaged.json", writeInstall("loop", options));

    // What the launcher and packs also write: a chosen profile among several,
    // a text component with formatting codes, an index entry without a hash.
    Seed("launcher_profiles", "selected.json",
         "{\"selectedProfile\": \"p2\", \"profiles\": {\"p1\": {\"lastVersionId\": \"a\", \"lastUsed\": "
         "\"2024-01-01T10:00:00.000Z\"}, \"p2\": {\"lastVersionId\": \"b\"}}, \"lastVersionId\": \"c\"}");
    // The literal is split after A7 because the digit 6 would otherwise be read as part of the hex
    // escape.
    Seed("pack_meta", "component.mcmeta",
         "{\"pack\": {\"pack_format\": 15, \"description\": [{\"text\": \"\xC2\xA7"
         "6Gold \", \"extra\": "
         "[{\"text\": \"and more\"}]}, \" plain\"]}}");
    Seed("asset_index", "no-hash.json",
         "{\"objects\": {\"minecraft/sounds/music/game/calm1.ogg\": {\"size\": 1}, "
         "\"sounds/records/cat.ogg\": {\"hash\": \"AB\"}}}");
}

} // namespace

// Exits with 2 for a wrong argument count, 1 when a seed or install could not be written, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_fuzz_seeds FOLDER\n";
        return 2;
    }
    Root = argv[1];
    const fs::path scratch = Root / "scratch";
    // Clears what an interrupted run may have left, so old files cannot end up in new seeds. The
    // folder is removed again at the end, leaving it out of the harness folders.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    ArchiveSeeds(scratch);
    PictureSeeds();
    FontSeeds();
    SettingsSeeds(scratch);
    BlockTypeSeeds();
    StreamSeeds();
    ModernSeeds(scratch);
    fs::remove_all(scratch);
    return Failed ? 1 : 0;
}
