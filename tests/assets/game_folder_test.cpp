// The synthetic game folders that every test of the system stands on.
#include "game_folder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include "assets/archive_stack.h"
#include "assets_test_helpers.h"

using namespace lumbra;

namespace
{

struct DecodedTone {
    int Channels = 0;
    long Rate = 0;
    long long Frames = 0;
    double Frequency = 0; // from rising zero crossings of the first channel
};

// Returns false, with tone untouched, when the file cannot be opened as Ogg Vorbis. Otherwise it
// decodes the whole stream once and derives the pitch from the samples themselves, so a wrong
// pitch shows even where the header is right.
bool Decode(const std::string& path, DecodedTone& tone)
{
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0)
        return false;
    vorbis_info* info = ov_info(&file, -1);
    tone.Channels = info->channels;
    tone.Rate = info->rate;
    tone.Frames = ov_pcm_total(&file, -1);
    long crossings = 0, frames = 0;
    float previous = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // 4096 is only the most frames one call may give, so the real count is added up in frames.
        // Zero marks the end of the stream and a negative value an error; both end the loop.
        long got = ov_read_float(&file, &pcm, 4096, &section);
        if (got <= 0)
            break;
        for (long i = 0; i < got; ++i) {
            // A crossing is a step from below zero to zero or above, which happens once in each
            // period of a plain tone. Since previous starts at 0, a tone that begins at zero does
            // not count its first sample.
            if (previous < 0 && pcm[0][i] >= 0)
                ++crossings;
            previous = pcm[0][i];
        }
        frames += got;
    }
    ov_clear(&file);
    // Crossings per frame times frames per second gives hertz: 880 crossings in 44100 frames at a
    // rate of 22050 make 880 * 22050 / 44100 = 440. A stream without frames gives 0 instead of a
    // division by zero.
    tone.Frequency = frames ? crossings * double(tone.Rate) / frames : 0;
    return true;
}

} // namespace

TEST(GameFolder, MusicTonesDecodeWithTheirChannelsRatesAndPitch)
{
    TempDir dir;
    ASSERT_TRUE(MakeGameFolder(dir.Path()));
    struct Case {
        std::string File;
        int Channels;
        long Rate;
        double Seconds, Frequency;
    };
    const Case cases[] = {
        {"resources/music/calm1.ogg", 1, 22050, 2, 440},
        {"resources/music/calm2.ogg", 2, 44100, 2, 660},
        {"resources/newmusic/hal1.ogg", 2, 44100, 3, 880},
    };
    for (const Case& c : cases) {
        DecodedTone tone;
        ASSERT_TRUE(Decode(dir / c.File, tone)) << c.File;
        EXPECT_EQ(tone.Channels, c.Channels) << c.File;
        EXPECT_EQ(tone.Rate, c.Rate) << c.File;
        // The length must be exact to the frame: 2 seconds at 22050 are 44100 frames, whatever the
        // number of channels.
        EXPECT_EQ(tone.Frames, static_cast<long long>(c.Seconds * c.Rate)) << c.File;
        // Counting whole crossings can miss one at either end, so the pitch has a margin of 2
        // percent, 8.8 Hz at 440.
        EXPECT_NEAR(tone.Frequency, c.Frequency, c.Frequency * 0.02) << c.File;
    }
}

TEST(GameFolder, ArchivesHoldTheirPicturesAndTexts)
{
    TempDir dir;
    GameFolderOptions options;
    options.Music = false;
    TexturePackOptions big;
    big.FileName = "Big.zip";
    big.TerrainTileSize = 32;
    big.Skins = true;
    big.IconSize = 128;
    TexturePackOptions bare;
    bare.FileName = "bare.zip";
    bare.Terrain = false;
    bare.PackText = false;
    bare.PackIcon = false;
    options.Packs = {big, bare};
    ASSERT_TRUE(MakeGameFolder(dir / "game", options));
    EXPECT_FALSE(TestFileExists(dir / "game/resources/music/calm1.ogg"));

    ArchiveStack fs(dir / "none/");
    // Mount order gives the indexes used below: 0 is the game's jar, 1 is Big.zip and 2 is
    // bare.zip.
    fs.mount(dir / "game/bin/minecraft.jar");
    fs.mount(dir / "game/texturepacks/Big.zip");
    fs.mount(dir / "game/texturepacks/bare.zip");
    auto picture = [&fs](const std::string& name, int index) {
        std::string bytes;
        fs.readFile(name, bytes, index);
        return decodeImage(bytes);
    };

    QImage terrain = picture("terrain.png", 0);
    ASSERT_FALSE(terrain.isNull());
    EXPECT_EQ(unsigned(terrain.width()), 256u);
    // In tiles of 16 pixels this is point (115, 73), inside tile (7, 4), which spans 112 to 127
    // across and 64 to 79 down.
    EXPECT_EQ(PixelFromTop(terrain, 16 * 7 + 3, 16 * 4 + 9), GameTileColour(7, 4));
    EXPECT_EQ(PixelFromTop(terrain, 16 * 15 + 3, 16 * 15 + 3).A, 0);

    QImage packTerrain = picture("terrain.png", 1);
    ASSERT_FALSE(packTerrain.isNull());
    EXPECT_EQ(unsigned(packTerrain.width()), 512u);
    // The same tile in the pack's doubled size, at (227, 137). Big.zip is archive 1 of the stack,
    // but its colours are asked for with 0.
    EXPECT_EQ(PixelFromTop(packTerrain, 32 * 7 + 3, 32 * 4 + 9), PackTileColour(0, 7, 4));
    EXPECT_FALSE(GameTileColour(7, 4) == PackTileColour(0, 7, 4));

    for (const std::string mob : {"char", "zombie", "creeper"}) {
        QImage skin = picture("mob/" + mob + ".png", 0);
        ASSERT_FALSE(skin.isNull()) << mob;
        EXPECT_EQ(unsigned(skin.width()), 64u);
        EXPECT_EQ(unsigned(skin.height()), 32u);
        // The face fills the square from 8 to 15 both ways. Two opposite corners are checked, then
        // x = 16, the first column outside it, which must already have the base colour.
        EXPECT_EQ(PixelFromTop(skin, 8, 8), SkinFaceColour(mob)) << mob;
        EXPECT_EQ(PixelFromTop(skin, 15, 15), SkinFaceColour(mob)) << mob;
        EXPECT_EQ(PixelFromTop(skin, 16, 8), SkinBaseColour(mob)) << mob;
        QImage packSkin = picture("mob/" + mob + ".png", 1);
        ASSERT_FALSE(packSkin.isNull());
        EXPECT_EQ(PixelFromTop(packSkin, 10, 10), SkinFaceColour(mob, 0)) << mob;
        EXPECT_FALSE(SkinFaceColour(mob) == SkinFaceColour(mob, 0));
    }
    EXPECT_FALSE(SkinFaceColour("char") == SkinFaceColour("zombie"));

    QImage icon = picture("pack.png", 1);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(unsigned(icon.width()), 128u);
    std::string text;
    EXPECT_TRUE(fs.readFile("pack.txt", text, 1));
    EXPECT_EQ(text, "A test pack");
    // The search is tied to archive 2, so the entries of the same names in Big.zip cannot answer
    // for bare.zip.
    EXPECT_EQ(fs.find("terrain.png", 2).entryIndex, -1);
    EXPECT_EQ(fs.find("pack.txt", 2).entryIndex, -1);
}

TEST(GameFolder, PngWriterKeepsEveryPixelAndRefusesWrongSizes)
{
    TempDir dir;
    TestPicture picture = Gradient(7, 5, 200);
    ASSERT_TRUE(WritePng(dir / "a.png", 7, 5, picture.Pixels));
    std::string name = dir / "a.png";
    QImage bitmap = loadImageFile(name);
    ASSERT_FALSE(bitmap.isNull());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(PixelFromTop(bitmap, x, y), picture.At(x, y)) << x << "," << y;
    // Three pixels are offered for a picture that needs 7 * 5 = 35.
    EXPECT_FALSE(WritePng(dir / "b.png", 7, 5, std::vector<Rgba>(3)));
    EXPECT_FALSE(WriteOggTone(dir / "c.ogg", 1, 44100, 3, 440));
}
