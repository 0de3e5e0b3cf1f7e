/*
 * Plays short generated Ogg tones through SoundSystem with the output directed to a wave file,
 * then measures that file or inspects the channels, sounds and OpenAL state directly. The usual
 * path is WriteToneOgg, loadSound, playSound, then update again and again until the channel has
 * stopped; a test that measures lets its SoundSystem go out of scope before it calls ReadWave.
 * What loadSound returns belongs to the caller, so the tests delete it or hold it in a unique_ptr.
 * The last two tests do without the fixture, since they need either no device or one that fails to
 * open.
 */
#include "audio/sound_system.h"

#include "audio_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumbra;

namespace
{

// GoogleTest builds a new fixture object for each test, so no test sees the song folder object or
// the output name of another.
class SoundSystemTest : public ::testing::Test
{
protected:
    // SetUp runs before the test body, so the output is chosen before a SoundSystem is
    // constructed; it is the constructor that opens the device.
    void SetUp() override { WaveFile = UseWaveOutput(); }

    // Runs the refill until the channel has played out.
    static bool PlayOut(SoundSystem& system, SoundChannel* channel, int timeoutMs = 10000)
    {
        // The first callback is the condition waited for, the second the work done between checks.
        // Without the update calls, a song longer than its first queued buffers would not be
        // refilled.
        return WaitUntil([&] { return !channel->isPlaying(); }, [&] { system.update(); }, timeoutMs);
    }

    std::string WaveFile;
    TempDir Songs;
};

struct ToneCase {
    const char* Name;
    int Rate;
    std::vector<double> Frequencies; // one per channel of the file
    double Seconds;
    // What the loaded stream must report; it has to agree with the number of frequencies, mono for
    // one and stereo for two.
    ALenum Format;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ToneCase. Without it a failure would print the raw bytes of the struct instead of the case's
// name.
void PrintTo(const ToneCase& tone, std::ostream* out) { *out << tone.Name; }

class TonePlaybackTest : public SoundSystemTest, public ::testing::WithParamInterface<ToneCase>
{
};

// A tone comes out for as long as it lasts and at its own pitch: a wrong
// rate or format would shift the pitch and the length.
TEST_P(TonePlaybackTest, PlaysAtItsOwnRateAndFormat)
{
    const ToneCase& tone = GetParam();
    const std::string song = Songs / "tone.ogg";
    WriteToneOgg(song, tone.Rate, tone.Frequencies, tone.Seconds);
    {
        // The inner block ends the system before ReadWave, so the file is measured only after the
        // device that writes it is done with.
        SoundSystem system(15);
        OggStream* sound = system.loadSound(song);
        ASSERT_NE(sound, nullptr);
        ASSERT_TRUE(sound->hasFile());
        EXPECT_EQ(sound->format(), tone.Format);
        EXPECT_EQ(sound->sampleRate(), tone.Rate);
        SoundChannel* channel = system.playSound(sound, nullptr, true);
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->isPlaying());
        ASSERT_TRUE(PlayOut(system, channel));
        // Deleted by hand while the system still exists, as the sound takes up one of the system's
        // slots.
        delete sound;
    }
    WaveData wave = ReadWave(WaveFile);
    // The output is stereo at 44100 Hz whatever the song holds, so the mono case at 22050 Hz
    // checks the conversion of both rate and channel count.
    ASSERT_EQ(wave.Channels, 2);
    ASSERT_EQ(wave.Rate, 44100);
    for (int out = 0; out < 2; ++out) {
        SCOPED_TRACE(out == 0 ? "left" : "right");
        // A mono file sounds on both sides; a stereo file keeps its sides.
        const double pitch =
            tone.Frequencies[tone.Frequencies.size() == 1 ? 0 : static_cast<std::size_t>(out)];
        // If the 22050 Hz tone were played as 44100 Hz, it would sound for 0.5 s instead of 1.0 s,
        // far outside the tolerance.
        EXPECT_NEAR(SoundingSeconds(wave, out), tone.Seconds, 0.08);
        // For 440 Hz the rivals are 220, 880, 660 and about 293 Hz. The octaves catch a rate that
        // is wrong by a factor of two. The fifths catch swapped or mixed sides, because the stereo
        // case has 440 Hz on the left and 660 Hz on the right.
        const double level = ToneLevel(wave, out, pitch);
        for (double other : {pitch / 2, pitch * 2, pitch * 1.5, pitch / 1.5})
            EXPECT_GT(level, 4 * ToneLevel(wave, out, other)) << "against " << other << " Hz";
    }
}

// The last argument makes the test names from ToneCase::Name, so these names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Tones, TonePlaybackTest,
    ::testing::Values(ToneCase{"Mono22050", 22050, {440.0}, 1.0, AL_FORMAT_MONO16},
                      // Long enough to need many refills.
                      ToneCase{"Stereo44100", 44100, {440.0, 660.0}, 2.0, AL_FORMAT_STEREO16}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SoundSystemTest, FileShorterThanOneChunkPlaysOnce)
{
    const std::string song = Songs / "short.ogg";
    WriteToneOgg(song, 44100, {523.0}, 0.25);
    {
        SoundSystem system(15);
        // Declared after the system, so it is destroyed first.
        std::unique_ptr<OggStream> sound(system.loadSound(song));
        ASSERT_TRUE(sound && sound->hasFile());
        SoundChannel* channel = system.playSound(sound.get(), nullptr, true);
        ASSERT_NE(channel, nullptr);
        // A quarter of a second of 16-bit mono at 44100 Hz is 22050 bytes, which fits into a
        // single buffer.
        EXPECT_EQ(channel->queuedBuffers(), 1);
        EXPECT_TRUE(channel->isPlaying());
        ASSERT_TRUE(PlayOut(system, channel));
        // Once played out it stays stopped: refills never restart it.
        for (int i = 0; i < 20; ++i)
            EXPECT_FALSE(channel->update());
        EXPECT_FALSE(channel->isPlaying());
        // A channel that has played out counts as free again, although its sound is still loaded.
        EXPECT_EQ(system.findFreeChannel(), 0);
    }
    WaveData wave = ReadWave(WaveFile);
    ASSERT_EQ(wave.Channels, 2);
    EXPECT_NEAR(SoundingSeconds(wave, 0), 0.25, 0.05);
}

// Files that are not Ogg Vorbis, or hold no audio, never make a channel play.
TEST_F(SoundSystemTest, FileWithoutVorbisAudioNeverPlays)
{
    const std::string good = Songs / "good.ogg";
    WriteToneOgg(good, 44100, {440.0}, 0.5);
    const std::string goodBytes = ReadTestFile(good);
    const std::string silentHeaders = Songs / "empty.ogg";
    WriteToneOgg(silentHeaders, 44100, {440.0}, 0.0);
    struct Case {
        const char* Name;
        std::string Path;
        // The expected hasFile. A file with valid headers but no samples is opened, and only
        // decoding shows that it is empty; the other cases are refused on opening.
        bool DecoderTakesIt;
    };
    const std::vector<Case> cases = {
        {"empty file", Songs / "zero.ogg", false},  {"text", Songs / "text.ogg", false},
        {"wave header", Songs / "riff.ogg", false}, {"cut after 60 bytes", Songs / "cut.ogg", false},
        {"no audio", silentHeaders, true},
    };
    WriteTestFile(cases[0].Path, "");
    WriteTestFile(cases[1].Path, "this is not music at all, only words\n");
    // The explicit length of 16 keeps the zero bytes inside the literal; without it the string
    // would end at the first of them.
    WriteTestFile(cases[2].Path, std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(40, '\0'));
    WriteTestFile(cases[3].Path, goodBytes.substr(0, 60));

    SoundSystem system(15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<OggStream> sound(system.loadSound(c.Path));
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->hasFile(), c.DecoderTakesIt);
        double position = 0.0;
        ALuint buffer = 0;
        // Direct OpenAL calls need a current context, which the SoundSystem above provides.
        alGenBuffers(1, &buffer);
        EXPECT_FALSE(sound->fillBuffer(buffer, position));
        alDeleteBuffers(1, &buffer);
        SoundChannel* channel = system.playSound(sound.get(), nullptr, true);
        ASSERT_NE(channel, nullptr);
        // playSound hands out a channel even for a sound that yields nothing, so callers can't
        // take a non-null channel as proof that something plays.
        EXPECT_EQ(channel->queuedBuffers(), 0);
        EXPECT_FALSE(channel->isPlaying());
        system.update();
        EXPECT_FALSE(channel->isPlaying());
    }
}

// Decoding a damaged song in chunks, always continuing where the last chunk
// ended, comes to an end (or to a stream error) and never yields more audio
// than the song holds.
TEST_F(SoundSystemTest, DamagedSongComesToAnEnd)
{
    struct Case {
        double Seconds;
        int DamagePercent;
    };
    // Nothing is played here; the system is needed for loading and for the context behind the
    // buffer calls.
    SoundSystem system(1);
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    for (Case c : {Case{6.0, 50}, Case{6.0, 60}, Case{8.0, 60}, Case{20.0, 20}, Case{20.0, 30}}) {
        SCOPED_TRACE(std::to_string(c.Seconds) + " s, damage at " + std::to_string(c.DamagePercent) + "%");
        const std::string song = Songs / "damaged.ogg";
        WriteToneOgg(song, 22050, {440.0}, c.Seconds);
        std::string bytes = ReadTestFile(song);
        const std::size_t at = bytes.size() * static_cast<std::size_t>(c.DamagePercent) / 100;
        // Overwrites up to 20 bytes in place, so the file keeps its length and only its content is
        // damaged.
        for (std::size_t i = at; i < at + 20 && i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(0x5A);
        WriteTestFile(song, bytes);

        std::unique_ptr<OggStream> sound(system.loadSound(song));
        ASSERT_NE(sound, nullptr);
        // 16-bit mono takes two bytes a sample: 6 s give 6 * 22050 * 2 = 264600 bytes.
        const double songBytes = c.Seconds * 22050 * 2;
        double position = 0.0, decoded = 0;
        bool ended = false;
        try {
            // The limit of 100 chunks turns a decoder that keeps jumping back into a failed check
            // instead of an endless loop. The same position variable is handed to each call, which
            // is how decoding continues.
            for (int chunk = 0; chunk < 100 && !ended; ++chunk) {
                ended = !sound->fillBuffer(buffer, position);
                if (!ended) {
                    ALint size = 0;
                    alGetBufferi(buffer, AL_SIZE, &size);
                    decoded += size;
                }
            }
        } catch (const SoundError& error) {
            ended = true;
            // rfind with start 0 can match only at the beginning, so this tests for a prefix.
            EXPECT_EQ(std::string(error.what()).rfind("Stream Error: -", 0), 0u) << error.what();
        }
        EXPECT_TRUE(ended);
        EXPECT_LE(decoded, songBytes);
    }
    alDeleteBuffers(1, &buffer);
}

TEST_F(SoundSystemTest, MissingFileGivesNoSoundAndAChannelWithoutSoundStaysStopped)
{
    SoundSystem system(15);
    EXPECT_EQ(system.loadSound(Songs / "gone.ogg"), nullptr);
    EXPECT_EQ(system.loadSound(""), nullptr);
    EXPECT_EQ(system.loadSound(Songs.Path()), nullptr); // a folder is no sound
    // A null sound is allowed and still gives a channel, one with nothing queued.
    SoundChannel* channel = system.playSound(nullptr, nullptr, true);
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(channel->queuedBuffers(), 0);
}

TEST_F(SoundSystemTest, DestroyingAPlayingSoundStopsOnlyItsChannelAtOnce)
{
    const std::string song = Songs / "long.ogg";
    // Three seconds, so that the songs are still sounding when the checks below run.
    WriteToneOgg(song, 44100, {440.0, 440.0}, 3.0);
    SoundSystem system(15);
    OggStream* first = system.loadSound(song);
    std::unique_ptr<OggStream> second(system.loadSound(song));
    std::unique_ptr<OggStream> idle(system.loadSound(song));
    SoundChannel* firstChannel = system.playSound(first, nullptr, true);
    SoundChannel* secondChannel = system.playSound(second.get(), nullptr, true);
    ASSERT_TRUE(firstChannel && secondChannel);
    ASSERT_NE(firstChannel, secondChannel);
    ASSERT_TRUE(firstChannel->isPlaying() && secondChannel->isPlaying());

    // No update follows before the checks, so the destructor itself has to stop and detach the
    // channel.
    delete first;
    EXPECT_EQ(firstChannel->sound(), nullptr);
    EXPECT_FALSE(firstChannel->wasPlaying());
    EXPECT_EQ(firstChannel->queuedBuffers(), 0);
    ALint state = 0;
    // Asks OpenAL itself, not just the channel's own record of its state.
    alGetSourcei(firstChannel->source(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_TRUE(secondChannel->isPlaying());

    // A sound that no channel plays touches no channel.
    idle.reset();
    EXPECT_TRUE(secondChannel->isPlaying());
    EXPECT_EQ(secondChannel->sound(), second.get());
}

TEST_F(SoundSystemTest, NewSoundTakesTheFirstEmptySlot)
{
    const std::string song = Songs / "a.ogg";
    WriteToneOgg(song, 22050, {440.0}, 0.1);
    SoundSystem system(1);
    OggStream* a = system.loadSound(song);
    OggStream* b = system.loadSound(song);
    OggStream* c = system.loadSound(song);
    EXPECT_EQ(a->index(), 0);
    EXPECT_EQ(b->index(), 1);
    EXPECT_EQ(c->index(), 2);
    // Deleting b before a shows that the lowest slot wins, not the one freed last. The slots go
    // from a, b, c to null, null, c; then d takes 0, e takes 1, and f finds no gap and is appended
    // at 3, which makes four.
    delete b;
    delete a;
    EXPECT_EQ(system.sounds()[0], nullptr);
    OggStream* d = system.loadSound(song);
    OggStream* e = system.loadSound(song);
    OggStream* f = system.loadSound(song);
    EXPECT_EQ(d->index(), 0);
    EXPECT_EQ(e->index(), 1);
    EXPECT_EQ(f->index(), 3);
    EXPECT_EQ(system.sounds().size(), 4u);
    for (OggStream* s : {c, d, e, f})
        delete s;
}

TEST_F(SoundSystemTest, OneChannelPlaysOneSongAtATime)
{
    const std::string song = Songs / "a.ogg";
    WriteToneOgg(song, 22050, {440.0}, 1.0);
    SoundSystem system(1);
    std::unique_ptr<OggStream> a(system.loadSound(song));
    std::unique_ptr<OggStream> b(system.loadSound(song));
    SoundChannel* channel = system.playSound(a.get(), nullptr, true);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(system.findFreeChannel(), -1);
    // Without a named channel the system looks for a free one; finding none, it returns null and
    // leaves the current song alone.
    EXPECT_EQ(system.playSound(b.get(), nullptr, true), nullptr);
    EXPECT_EQ(channel->sound(), a.get());
    // Naming the channel replaces what it plays.
    EXPECT_EQ(system.playSound(b.get(), channel, true), channel);
    EXPECT_EQ(channel->sound(), b.get());
    EXPECT_TRUE(channel->isPlaying());
}

TEST(SoundSystemWithoutChannels, OpensNoDeviceAndNeverPlays)
{
    // No device is asked for, so this works on any machine.
    SoundSystem system(0);
    EXPECT_EQ(system.channelCount(), 0);
    EXPECT_EQ(system.findFreeChannel(), -1);
    EXPECT_EQ(system.playSound(nullptr, nullptr, true), nullptr);
    system.update();
    // The current context belongs to the whole process, so this also relies on earlier systems in
    // the same run having cleared theirs.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

TEST(SoundSystemWithoutDevice, RaisesTheDeviceError)
{
    // This style starts the test program anew for the child instead of only forking it, so no
    // OpenAL state is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process, so OpenAL reads a configuration with no usable output.
    EXPECT_EXIT(
        {
            UseNoOutput();
            int code = 1;
            try {
                // The exit code tells the outcomes apart: 1 if the constructor doesn't throw, 2 if
                // the message has another beginning, 0 if it is right.
                SoundSystem system(15);
            } catch (const SoundError& error) {
                // EXPECT_EXIT matches its pattern against stderr, so the message has to be written
                // there.
                std::fprintf(stderr, "%s\n", error.what());
                code = std::string(error.what()).rfind("SSoundSystem Error: ", 0) == 0 ? 0 : 2;
            }
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "SSoundSystem Error: [0-9]+");
}

} // namespace
