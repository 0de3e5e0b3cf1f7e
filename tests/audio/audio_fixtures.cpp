#include "audio_fixtures.h"

#include "support/test_support.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace
{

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

double BlockLevel(const TWaveData& wave, int channel, int firstFrame, int frames = BlockFrames)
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
    const int channels = static_cast<int>(frequencies.size());
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0)
        throw std::runtime_error("vorbis encoder refused the format");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    std::string bytes;
    auto append = [&bytes](const ogg_page& page) {
        bytes.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        append(page);

    const long total = std::lround(seconds * rate);
    long done = 0;
    bool end = false;
    while (!end) {
        const long count = std::min<long>(1024, total - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i)
                for (int c = 0; c < channels; ++c) {
                    const double t = static_cast<double>(done + i) / rate;
                    const double f = frequencies[static_cast<std::size_t>(c)];
                    buffer[c][i] =
                        f > 0 ? static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * f * t)) : 0.0f;
                }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            done += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    append(page);
                    if (ogg_page_eos(&page))
                        end = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    WriteTestFile(path, bytes);
}

TWaveData ReadWave(const std::string& path)
{
    TWaveData wave;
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
            if (channels < 1 || bits != 16)
                return wave;
            wave.Channels = channels;
            wave.Rate = rate;
            wave.Bits = bits;
            wave.Samples.resize(size / 2);
            std::memcpy(wave.Samples.data(), bytes.data() + body, wave.Samples.size() * 2);
            return wave;
        }
        at = body + size + (size & 1);
    }
    return wave;
}

double SoundingSeconds(const TWaveData& wave, int channel)
{
    int blocks = 0;
    for (int f = 0; f + BlockFrames <= wave.Frames(); f += BlockFrames)
        if (BlockLevel(wave, channel, f) > SoundingLevel)
            ++blocks;
    return blocks * BlockFrames / static_cast<double>(wave.Rate ? wave.Rate : 44100);
}

double ToneLevel(const TWaveData& wave, int channel, double frequency)
{
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * frequency / wave.Rate);
    // 50 ms windows: fine enough to tell 440 Hz from 660 Hz.
    const int window = BlockFrames * 5;
    double total = 0;
    for (int f = 0; f + window <= wave.Frames(); f += window) {
        if (BlockLevel(wave, channel, f, window) <= SoundingLevel)
            continue;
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
