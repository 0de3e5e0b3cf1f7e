#include "e2e/saver_fixture.h"

#include "game_folder.h"
#include "modern_install.h"
#include "settings/checked_file_list.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <thread>
#include <vector>

using namespace lumbra;

namespace
{

// The sound written by the audio library's wave-file output, mixed down to one channel.
struct WaveSound {
    bool Ok = false;
    std::string Problem;
    int Rate = 0;
    std::vector<float> Samples;
};

std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Reads a RIFF wave file of 8, 16 or 32-bit integer or 32-bit float samples.
// A file whose writer never went back to fill in the sizes (the process was
// killed) is read up to its end.
WaveSound ReadWave(const std::string& bytes)
{
    WaveSound sound;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        sound.Problem = "not a wave file (" + std::to_string(bytes.size()) + " bytes)";
        return sound;
    }
    int channels = 0, bits = 0, tag = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        std::size_t size = LittleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (size > bytes.size() - body)
            size = bytes.size() - body;
        if (id == "fmt " && size >= 16) {
            tag = static_cast<int>(LittleEndian(bytes, body, 2));
            channels = static_cast<int>(LittleEndian(bytes, body + 2, 2));
            sound.Rate = static_cast<int>(LittleEndian(bytes, body + 4, 4));
            bits = static_cast<int>(LittleEndian(bytes, body + 14, 2));
            if (tag == 0xFFFE && size >= 26)
                tag = static_cast<int>(LittleEndian(bytes, body + 24, 2)); // the extensible form's sub-format
        } else if (id == "data") {
            if (channels < 1 || sound.Rate < 1 || (tag != 1 && tag != 3)) {
                sound.Problem = "unknown sample format " + std::to_string(tag);
                return sound;
            }
            const std::size_t frameBytes = static_cast<std::size_t>(channels * bits / 8);
            if (frameBytes == 0) {
                sound.Problem = "no sample size";
                return sound;
            }
            for (std::size_t frame = body; frame + frameBytes <= body + size; frame += frameBytes) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t s = frame + static_cast<std::size_t>(c * bits / 8);
                    const std::uint32_t raw = LittleEndian(bytes, s, bits / 8);
                    float value = 0;
                    if (tag == 3 && bits == 32)
                        std::memcpy(&value, &raw, sizeof value);
                    else if (bits == 8)
                        value = (static_cast<float>(raw) - 128.0f) / 128.0f;
                    else if (bits == 16)
                        value = static_cast<float>(static_cast<std::int16_t>(raw)) / 32768.0f;
                    else if (bits == 32)
                        value = static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
                    sum += value;
                }
                sound.Samples.push_back(sum / static_cast<float>(channels));
            }
            sound.Ok = true;
            return sound;
        }
        at = body + size + (size & 1);
    }
    sound.Problem = "no data chunk";
    return sound;
}

// How much of a stretch of sound is a sine of this frequency: 1 for a pure
// tone on the frequency, near 0 for a tone elsewhere (Goertzel's filter,
// divided by what a pure tone of the stretch's energy would give).
double ToneShare(const float* samples, std::size_t count, double frequency, int rate)
{
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequency / rate);
    double s1 = 0, s2 = 0, energy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return energy > 0 ? power / (energy * static_cast<double>(count) / 2.0) : 0.0;
}

// The sound cut into 50 ms windows: how many are silent, how many are
// mostly one of the tones, and how many are loud but none of them.
struct ToneCount {
    int Silent = 0;
    int Other = 0;
    std::map<int, int> Tones;
    double Loudest = 0;

    std::string Describe() const
    {
        std::ostringstream text;
        text << Silent << " silent, " << Other << " other";
        for (auto [frequency, windows] : Tones)
            text << ", " << windows << " at " << frequency << " Hz";
        text << ", loudest sample " << Loudest;
        return text.str();
    }
};

ToneCount CountTones(const WaveSound& sound, const std::vector<int>& frequencies)
{
    ToneCount count;
    for (int f : frequencies)
        count.Tones[f] = 0;
    const std::size_t window = static_cast<std::size_t>(sound.Rate / 20);
    for (std::size_t start = 0; start + window <= sound.Samples.size(); start += window) {
        const float* samples = sound.Samples.data() + start;
        double energy = 0;
        for (std::size_t i = 0; i < window; ++i) {
            energy += static_cast<double>(samples[i]) * samples[i];
            count.Loudest = std::max(count.Loudest, std::abs(static_cast<double>(samples[i])));
        }
        if (std::sqrt(energy / static_cast<double>(window)) < 0.005) {
            ++count.Silent;
            continue;
        }
        bool known = false;
        for (int f : frequencies)
            if (ToneShare(samples, window, f, sound.Rate) > 0.5) {
                ++count.Tones[f];
                known = true;
            }
        if (!known)
            ++count.Other;
    }
    return count;
}

class MusicTest : public SaverTest
{
protected:
    void SetUp() override
    {
        SaverTest::SetUp();
        if (IsSkipped())
            return;
        // Long enough that a song is still playing when the saver is dismissed.
        GameFolderOptions game;
        game.MusicSeconds = 8;
        ASSERT_TRUE(MakeGameFolder(GameDir(), game));
        // The audio library writes what it would play into a wave file.
        WriteTestFile(ConfigPath(), "[general]\ndrivers=wave\nsample-type=int16\nchannels=mono\n"
                                    "frequency=44100\n[wave]\nfile=" +
                                        WavePath() + "\n");
        Box.Env["ALSOFT_DRIVERS"] = "wave";
        Box.Env["ALSOFT_CONF"] = ConfigPath();
    }

    std::string GameDir() const { return Box.Root() + "game/"; }
    std::string ConfigPath() const { return Box.Root() + "alsoft.conf"; }
    std::string WavePath() const { return Box.Root() + "played.wav"; }

    void WriteSettings(bool soundEffects)
    {
        Box.WriteSettings("[Main]\nMode=1\nBgColour=" + std::to_string(ColourValue(Blue)) +
                          "\nEnableBackground=0\nMinecraftDir=" + GameDir() + "\n[General]\nSoundEffects=" +
                          (soundEffects ? "1" : "0") + "\nMusic=1\nMusicVolume=100\n");
    }

    // Runs the saver for about four seconds, then clicks it away; it must end
    // within EndSeconds.
    void RunAndClick()
    {
        auto saver = StartShowMode(Blue);
        ASSERT_TRUE(saver->Running());
        std::this_thread::sleep_for(std::chrono::seconds(4));
        ASSERT_TRUE(saver->Running()) << "ended before the click";
        ASSERT_TRUE(X->Xdotool({"click", "1"}));
        LumbraRun run = saver->Wait(EndSeconds);
        EXPECT_FALSE(run.TimedOut) << "the click did not end the saver";
        EXPECT_EQ(run.ExitCode, 0) << run.Stderr;
    }
};

// The game's three tones: calm1 440 Hz, calm2 660 Hz, hal1 880 Hz.
const std::vector<int> GameTones = {440, 660, 880};

TEST_F(MusicTest, PlaysTheGameSongsThatAreNotUnchecked)
{
    struct Case {
        const char* Name;
        std::vector<CheckedListItem> List;
        std::vector<int> Heard;
        std::vector<int> NeverHeard;
    };
    // Lists written on another system, with "\" between folders; a song the list does not know is played.
    const std::vector<Case> cases = {
        {"calm2 unchecked",
         {{"resources\\music\\calm1.ogg", true}, {"resources\\music\\calm2.ogg", false}},
         {440, 880},
         {660}},
        {"only calm2 left, names in other letter case",
         {{"Resources\\Music\\CALM1.ogg", false}, {"resources\\newmusic\\hal1.ogg", false}},
         {660},
         {440, 880}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CheckedList music;
        for (const CheckedListItem& item : c.List)
            music.add(item.fileName, item.checked);
        ASSERT_TRUE(music.saveToFile(Box.DataDir() + "musiclist.dat"));
        WriteSettings(true);
        std::filesystem::remove(WavePath());
        RunAndClick();

        const WaveSound sound = ReadWave(ReadTestFile(WavePath()));
        ASSERT_TRUE(sound.Ok) << sound.Problem;
        const ToneCount tones = CountTones(sound, GameTones);
        RecordProperty(c.Name, tones.Describe());
        // At least a second of the songs that may play, never a window of the others.
        int heard = 0;
        for (int f : c.Heard)
            heard += tones.Tones.at(f);
        EXPECT_GE(heard, 20) << tones.Describe();
        for (int f : c.NeverHeard)
            EXPECT_EQ(tones.Tones.at(f), 0) << f << " Hz: " << tones.Describe();
        // What is loud is the songs, nothing else.
        EXPECT_LE(tones.Other, 4) << tones.Describe();
    }
}

TEST_F(MusicTest, TodaysLayoutPlaysTheIndexSongsByTheirIndexNames)
{
    // Only today's layout: the index's songs live in the hashed object store.
    const std::string game = Box.Root() + "newgame/";
    ModernInstallOptions options;
    options.MusicSeconds = 8;
    ASSERT_TRUE(MakeModernInstall(game, options));
    CheckedList music;
    music.add("music\\game\\calm1.ogg", false);
    ASSERT_TRUE(music.saveToFile(Box.DataDir() + "musiclist.dat"));
    Box.WriteSettings("[Main]\nMode=1\nBgColour=" + std::to_string(ColourValue(Blue)) +
                      "\nEnableBackground=0\nMinecraftDir=" + game +
                      "\n[General]\nSoundEffects=1\nMusic=1\nMusicVolume=100\n");
    RunAndClick();

    const WaveSound sound = ReadWave(ReadTestFile(WavePath()));
    ASSERT_TRUE(sound.Ok) << sound.Problem;
    // calm1 440 Hz (unchecked), menu1 660 Hz, the record 880 Hz, and a cave sound of 220 Hz that is no song.
    const ToneCount tones = CountTones(sound, {220, 440, 660, 880});
    RecordProperty("tones", tones.Describe());
    EXPECT_GE(tones.Tones.at(660) + tones.Tones.at(880), 20) << tones.Describe();
    EXPECT_EQ(tones.Tones.at(440), 0) << tones.Describe();
    EXPECT_EQ(tones.Tones.at(220), 0) << tones.Describe();
    EXPECT_LE(tones.Other, 4) << tones.Describe();
}

// Dismissing ends the music at once, not when the song in play is over: the
// songs here last far longer than the saver is given to end, so an end in
// time cannot have waited for one.
TEST_F(MusicTest, DismissingDoesNotWaitForTheSongToEnd)
{
    GameFolderOptions game;
    game.MusicSeconds = 3 * EndSeconds;
    ASSERT_TRUE(MakeGameFolder(GameDir(), game));
    WriteSettings(true);
    RunAndClick();

    const WaveSound sound = ReadWave(ReadTestFile(WavePath()));
    ASSERT_TRUE(sound.Ok) << sound.Problem;
    const ToneCount tones = CountTones(sound, GameTones);
    RecordProperty("tones", tones.Describe());
    int heard = 0;
    for (const int tone : GameTones)
        heard += tones.Tones.at(tone);
    EXPECT_GE(heard, 10) << "no song was playing at the click: " << tones.Describe();
}

TEST_F(MusicTest, WithoutSoundNothingIsHeard)
{
    WriteSettings(false);
    RunAndClick();

    const std::string bytes = ReadTestFile(WavePath());
    if (bytes.empty())
        return; // no device was opened at all: nothing was heard either
    const WaveSound sound = ReadWave(bytes);
    ASSERT_TRUE(sound.Ok) << sound.Problem;
    EXPECT_GT(sound.Samples.size(), 0u);
    const ToneCount tones = CountTones(sound, GameTones);
    RecordProperty("sound", tones.Describe());
    EXPECT_LT(tones.Loudest, 0.001) << tones.Describe();
}

// The tone counter itself, on made-up sound: it must tell the songs apart.
TEST(ToneCountTest, TellsTonesAndSilenceApart)
{
    WaveSound sound;
    sound.Ok = true;
    sound.Rate = 44100;
    auto add = [&](double frequency, double seconds, double amplitude) {
        const int n = static_cast<int>(seconds * sound.Rate);
        for (int i = 0; i < n; ++i)
            sound.Samples.push_back(
                static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / sound.Rate)));
    };
    add(440, 1.0, 0.5);
    add(0, 0.5, 0);
    add(880, 0.5, 0.3);
    add(1234, 0.5, 0.3);
    const ToneCount tones = CountTones(sound, GameTones);
    EXPECT_EQ(tones.Tones.at(440), 20) << tones.Describe();
    EXPECT_EQ(tones.Tones.at(660), 0) << tones.Describe();
    EXPECT_EQ(tones.Tones.at(880), 10) << tones.Describe();
    EXPECT_EQ(tones.Silent, 10) << tones.Describe();
    EXPECT_EQ(tones.Other, 10) << tones.Describe();
}

TEST(ToneCountTest, ReadsWaveFilesOfSeveralSampleFormats)
{
    // Two frames of two channels each: (0.5, -0.5) and (0.25, 0.25).
    auto wave = [](int tag, int bits, const std::string& data, bool sizesFilledIn) {
        auto le = [](std::uint32_t v, int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += static_cast<char>((v >> (8 * i)) & 0xFF);
            return s;
        };
        std::string fmt = le(static_cast<std::uint32_t>(tag), 2) + le(2, 2) + le(8000, 4) +
                          le(static_cast<std::uint32_t>(8000 * 2 * bits / 8), 4) +
                          le(static_cast<std::uint32_t>(2 * bits / 8), 2) +
                          le(static_cast<std::uint32_t>(bits), 2);
        std::string body = "WAVEfmt " + le(static_cast<std::uint32_t>(fmt.size()), 4) + fmt + "data" +
                           le(sizesFilledIn ? static_cast<std::uint32_t>(data.size()) : 0xFFFFFFFFu, 4) +
                           data;
        return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
    };
    auto pcm16 = [](std::initializer_list<int> values) {
        std::string s;
        for (int v : values) {
            s += static_cast<char>(v & 0xFF);
            s += static_cast<char>((v >> 8) & 0xFF);
        }
        return s;
    };
    auto float32 = [](std::initializer_list<float> values) {
        std::string s;
        for (float v : values) {
            char b[4];
            std::memcpy(b, &v, 4);
            s.append(b, 4);
        }
        return s;
    };
    struct Case {
        const char* Name;
        std::string Bytes;
    };
    const std::vector<Case> cases = {
        {"16-bit", wave(1, 16, pcm16({16384, -16384, 8192, 8192}), true)},
        {"16-bit, sizes never filled in", wave(1, 16, pcm16({16384, -16384, 8192, 8192}), false)},
        {"float", wave(3, 32, float32({0.5f, -0.5f, 0.25f, 0.25f}), true)},
        {"16-bit with half a frame at the end", wave(1, 16, pcm16({16384, -16384, 8192, 8192, 100}), true)},
    };
    for (const Case& c : cases) {
        const WaveSound sound = ReadWave(c.Bytes);
        ASSERT_TRUE(sound.Ok) << c.Name << ": " << sound.Problem;
        EXPECT_EQ(sound.Rate, 8000) << c.Name;
        EXPECT_EQ(sound.Samples, (std::vector<float>{0.0f, 0.25f})) << c.Name;
    }
    for (const std::string& bad : {std::string(), std::string("RIFF"),
                                   std::string("RIFF\0\0\0\0WAVEdata", 16), wave(2, 16, pcm16({1, 2}), true)})
        EXPECT_FALSE(ReadWave(bad).Ok) << bad.size();
}

} // namespace
