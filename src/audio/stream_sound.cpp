#include "audio/sound_system.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <limits>

namespace
{

// The decoder reads the song through these, so the file stays open (and
// ours) for as long as the sound lives.
size_t ReadCallback(void* ptr, size_t size, size_t count, void* source)
{
    if (size == 0 || count == 0 || !source)
        return 0;
    if (count > std::numeric_limits<size_t>::max() / size)
        count = std::numeric_limits<size_t>::max() / size;
    auto* file = static_cast<std::FILE*>(source);
    size_t bytes = std::fread(ptr, 1, size * count, file);
    if (bytes == 0 && std::ferror(file))
        return 0;
    return bytes / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int origin)
{
    if (!source)
        return -1;
    int whence = origin == SEEK_CUR ? SEEK_CUR : origin == SEEK_END ? SEEK_END : SEEK_SET;
    if (offset < std::numeric_limits<long>::min() || offset > std::numeric_limits<long>::max())
        return -1;
    return std::fseek(static_cast<std::FILE*>(source), static_cast<long>(offset), whence) == 0 ? 0 : -1;
}

int CloseCallback(void* source)
{
    if (source)
        std::fclose(static_cast<std::FILE*>(source));
    return 0;
}

long TellCallback(void* source)
{
    if (!source)
        return -1;
    return std::ftell(static_cast<std::FILE*>(source));
}

} // namespace

TSSSound::TSSSound(TSSoundSystem* system, const std::string& fileName, std::int32_t index)
    : System(system), Index(index)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return;
    ov_callbacks callbacks{ReadCallback, SeekCallback, CloseCallback, TellCallback};
    auto decoder = std::make_unique<OggVorbis_File>();
    if (ov_open_callbacks(file, decoder.get(), nullptr, 0, callbacks) != 0) {
        // A refused file is not closed by the decoder.
        std::fclose(file);
        return;
    }
    vorbis_info* info = ov_info(decoder.get(), -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        ov_clear(decoder.get());
        return;
    }
    StreamChannels = info->channels;
    StreamRate = info->rate;
    Format = StreamChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    Decoder = std::move(decoder);
}

TSSSound::~TSSSound()
{
    if (Decoder) {
        if (System)
            System->DetachSound(this);
        ov_clear(Decoder.get());
        Decoder.reset();
    }
    if (System)
        System->ReleaseSlot(Index, this);
}

bool TSSSound::FillBuffer(ALuint buffer, double& position)
{
    if (!Decoder)
        return false;
    std::vector<char> work(SoundWorkBufferBytes, 0);
    // Seeking to where the decoder already stands is skipped: it would only
    // cost time, and on a damaged file a failed seek can leave the decoder
    // replaying the same stretch without end.
    if (position > -1.0 && position != ov_time_tell(Decoder.get()))
        ov_time_seek(Decoder.get(), position);
    int filled = 0;
    while (filled < SoundChunkBytes) {
        int section = 0;
        long got = ov_read(Decoder.get(), work.data() + filled, SoundChunkBytes - filled, 0, 2, 1, &section);
        if (got < 0)
            throw ESSoundError("Stream Error: " + std::to_string(got), "TSSSound.FillBuffer");
        if (got == 0)
            break;
        filled += static_cast<int>(got);
    }
    position = ov_time_tell(Decoder.get());
    // A chained file whose later part has other channels could leave part of
    // a frame; OpenAL takes whole frames only.
    const int frameBytes = Format == AL_FORMAT_MONO16 ? 2 : 4;
    filled -= filled % frameBytes;
    if (filled <= 0)
        return false;
    alBufferData(buffer, Format, work.data(), filled, static_cast<ALsizei>(StreamRate));
    return true;
}
