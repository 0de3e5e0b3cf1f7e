/*
 * Sets up OpenAL Soft through a configuration file so that sound lands in a wave file, and
 * measures what was written. A test picks an output before OpenAL is first used, plays something,
 * then passes the file through ReadWave to the level functions. Those work on interleaved 16-bit
 * samples and skip blocks too quiet to count as sound.
 */
#include "audio_fixtures.h"

#include "game_folder.h"

#include "support/test_support.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace lumbra {

namespace
{

// Created on first use and kept until the process ends, so the configuration and the wave file
// outlast each test.
TempDir& ConfigFolder()
{
    static TempDir folder;
    return folder;
}

void WriteConfig(const std::string& waveFile)
{
    const std::string config = ConfigFolder() / "alsoft.conf";
    WriteTestFile(config, "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\n"
                          "[wave]\nfile=" +
                              waveFile + "\n");
    setenv("ALSOFT_CONF", config.c_str(), 1);
}

// Starts at the highest byte: 44 AC 00 00 becomes 0xAC44, or 44100. The caller makes sure that
// four bytes are there.
std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

std::uint16_t Le16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

constexpr int BlockFrames = 441; // 10 ms at 44,100 Hz
constexpr double SoundingLevel = 300.0;

// Root mean square in raw sample units: a constant 300 gives 300, which does not exceed
// SoundingLevel and counts as silence.
double BlockLevel(const WaveData& wave, int channel, int firstFrame, int frames = BlockFrames)
{
    double sum = 0;
    for (int f = firstFrame; f < firstFrame + frames; ++f) {
        double s = wave.Samples[static_cast<std::size_t>(f * wave.Channels + channel)];
        sum += s * s;
    }
    return std::sqrt(sum / frames);
}

} // namespace

std::string UseWaveOutput()
{
    // The static runs the lambda once; later calls return the path without writing the
    // configuration again.
    static const std::string wave = [] {
        std::string path = ConfigFolder() / "out.wav";
        WriteConfig(path);
        return path;
    }();
    return wave;
}

void UseNoOutput()
{
    WriteConfig("");
}

void WriteToneOgg(const std::string& path, int rate, const std::vector<double>& frequencies, double seconds)
{
    if (!WriteOggTone(path, seconds, rate, frequencies))
        throw std::runtime_error("cannot write the tone " + path);
}

WaveData ReadWave(const std::string& path)
{
    WaveData wave;
    const std::string bytes = ReadTestFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return wave;
    std::size_t at = 12;
    int channels = 0, rate = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        std::size_t size = Le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            channels = Le16(bytes, body + 2);
            rate = static_cast<int>(Le32(bytes, body + 4));
            bits = Le16(bytes, body + 14);
        } else if (id == "data") {
            // The size is written only when the device closes; trust the file's length.
            if (size == 0 || body + size > bytes.size())
                size = bytes.size() - body;
            // Also catches a data chunk that comes before any "fmt " chunk, as channels is still 0
            // then.
            if (channels < 1 || bits != 16)
                return wave;
            wave.Channels = channels;
            wave.Rate = rate;
            wave.Bits = bits;
            wave.Samples.resize(size / 2);
            std::memcpy(wave.Samples.data(), bytes.data() + body, wave.Samples.size() * 2);
            return wave;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        at = body + size + (size & 1);
    }
    return wave;
}

double SoundingSeconds(const WaveData& wave, int channel)
{
    int blocks = 0;
    for (int f = 0; f + BlockFrames <= wave.Frames(); f += BlockFrames)
        if (BlockLevel(wave, channel, f) > SoundingLevel)
            ++blocks;
    return blocks * BlockFrames / static_cast<double>(wave.Rate ? wave.Rate : 44100);
}

double ToneLevel(const WaveData& wave, int channel, double frequency)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / wave.Rate);
    // 50 ms windows: fine enough to tell 440 Hz from 660 Hz.
    const int window = BlockFrames * 5;
    // A window of 2205 frames at 44,100 Hz resolves steps of 20 Hz. Powers are summed over
    // windows, so a longer sound gives a higher total.
    double total = 0;
    for (int f = 0; f + window <= wave.Frames(); f += window) {
        if (BlockLevel(wave, channel, f, window) <= SoundingLevel)
            continue;
        // The filter state starts afresh in each window, so phase jumps between windows do not
        // cancel out.
        double s1 = 0, s2 = 0;
        for (int i = f; i < f + window; ++i) {
            double s =
                wave.Samples[static_cast<std::size_t>(i * wave.Channels + channel)] + coefficient * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        total += s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    }
    return total;
}

} // namespace lumbra
