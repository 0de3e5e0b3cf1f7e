#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace lumbra {

// Helpers of the audio tests: OpenAL Soft writing to a wave file, Ogg
// Vorbis tones made on the spot, and a look at the samples written.

// Points ALSOFT_CONF, once per process and before any device opens, at a
// configuration whose only output is a 44,100 Hz 16-bit stereo wave file.
// Returns that file's path. Each device opened afterwards rewrites it.
std::string UseWaveOutput();
// Points ALSOFT_CONF at a configuration under which no device can open.
// Only useful in a process that has not touched OpenAL yet.
void UseNoOutput();

// Writes an Ogg Vorbis file of a sine tone per channel (frequencies[c] Hz for
// channel c; 0 for silence) at the given rate, lasting seconds.
void WriteToneOgg(const std::string& path, int rate, const std::vector<double>& frequencies, double seconds);

struct WaveData {
    int Channels = 0;
    int Rate = 0;
    int Bits = 0;
    std::vector<std::int16_t> Samples; // interleaved
    int Frames() const { return Channels ? static_cast<int>(Samples.size()) / Channels : 0; }
};

// Reads a 16-bit PCM wave file; Channels is 0 when it cannot be read.
WaveData ReadWave(const std::string& path);

// Seconds of sound in one channel, counted in 10 ms blocks whose level is
// above the noise floor.
double SoundingSeconds(const WaveData& wave, int channel);
// The level of one frequency in one channel over the sounding blocks
// (Goertzel), comparable between frequencies of the same channel.
double ToneLevel(const WaveData& wave, int channel, double frequency);

// Calls pump() about every millisecond until done() holds (true) or
// timeoutMs passes (false).
template <typename Done, typename Pump> bool WaitUntil(Done done, Pump pump, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace lumbra
