#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace lumbra {

// Synthetic game folders for tests: everything the saver reads from a
// player's installation, generated from scratch with known, flat colours so
// that tests can tell each source apart pixel for pixel.

struct Rgba {
    std::uint8_t R = 0, G = 0, B = 0, A = 255;
    bool operator==(const Rgba&) const = default;
};

// A picture of width x height pixels, row by row from the top row.
struct TestPicture {
    int Width = 0;
    int Height = 0;
    std::vector<Rgba> Pixels;

    TestPicture() = default;
    TestPicture(int width, int height, Rgba fill = {});
    Rgba& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    const Rgba& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    void FillRect(int x, int y, int w, int h, Rgba colour);
};

// PNG bytes of a picture; 24 bits per pixel (alpha dropped) unless withAlpha.
std::string EncodePng(const TestPicture& picture, bool withAlpha = true);
// A tiny PNG that states width x height and holds one short row of pixel
// data: what a hostile file looks like that asks a decoder for gigabytes.
std::string PngClaimingSize(std::uint32_t width, std::uint32_t height);
// Writes the PNG to path, creating its folders. False when it cannot.
bool WritePng(const std::string& path, const TestPicture& picture, bool withAlpha = true);
bool WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels,
              bool withAlpha = true);

struct ZipEntry {
    std::string Name; // "/" between folders
    std::string Bytes;
    bool Stored = false; // stored as is instead of deflated
};
// Writes a zip archive holding exactly these entries. False when it cannot.
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries);

// Writes an Ogg Vorbis file of a sine tone, every channel the same.
bool WriteOggTone(const std::string& path, double seconds, int rate, int channels, double frequency);
// The same with one frequency per channel (one or two); 0 is a silent channel.
bool WriteOggTone(const std::string& path, double seconds, int rate, const std::vector<double>& frequencies);

// Tile colours of the generated terrain pictures (all opaque but the last
// tile, (15, 15), which is fully transparent).
Rgba GameTileColour(int column, int row);
Rgba PackTileColour(int pack, int column, int row);
// A 256 x 256 terrain picture of flat 16-pixel tiles; tileSize scales it
// (32 gives a 512 x 512 picture of a high-resolution pack).
TestPicture GameTerrain(int tileSize = 16);
TestPicture PackTerrain(int pack, int tileSize = 16);

// Skins in the game's 64 x 32 layout. Every region of a skin is its base
// colour except the head's front face (x 8-15, y 8-15 from the top), which
// is its face colour. pack -1 is the game's own skin, else that pack's.
Rgba SkinBaseColour(const std::string& mob, int pack = -1);
Rgba SkinFaceColour(const std::string& mob, int pack = -1);
TestPicture Skin(const std::string& mob, int pack = -1, int frames = 1);

struct TexturePackOptions {
    std::string FileName = "pack.zip"; // inside "texturepacks/"
    std::string Description = "A test pack";
    bool Terrain = true;
    int TerrainTileSize = 16;
    bool Skins = false;
    bool PackText = true;
    bool PackIcon = true;
    int IconSize = 64;
};

struct GameFolderOptions {
    bool Jar = true; // "bin/minecraft.jar"
    bool JarTerrain = true;
    bool JarSkins = true;
    bool JarPackFiles = true; // "pack.txt" and "pack.png" in the jar
    bool Music = true;        // tones in "resources/music/" and "resources/newmusic/"
    double MusicSeconds = 2.0;
    std::vector<TexturePackOptions> Packs;
};

// The colour of a generated "pack.png" (the jar's is pack -1).
Rgba PackIconColour(int pack);

// Makes a game folder in dir (created when missing). False when any file
// cannot be written. The music files written are, with their sizes:
// resources/music/calm1.ogg (mono, 22050 Hz, 440 Hz tone),
// resources/music/calm2.ogg (stereo, 44100 Hz, 660 Hz),
// resources/newmusic/hal1.ogg (stereo, 44100 Hz, 880 Hz).
bool MakeGameFolder(const std::string& dir, const GameFolderOptions& options = {});

} // namespace lumbra
