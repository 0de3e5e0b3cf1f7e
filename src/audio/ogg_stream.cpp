#include "audio/sound_system.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <limits>

namespace lumbra::inline audio {

namespace
{

// The decoder reads the song through these, so the file stays open (and
// ours) for as long as the sound lives.
size_t readCallback(void* ptr, size_t size, size_t count, void* source)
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

int seekCallback(void* source, ogg_int64_t offset, int origin)
{
    if (!source)
        return -1;
    int whence = origin == SEEK_CUR ? SEEK_CUR : origin == SEEK_END ? SEEK_END : SEEK_SET;
    if (offset < std::numeric_limits<long>::min() || offset > std::numeric_limits<long>::max())
        return -1;
    return std::fseek(static_cast<std::FILE*>(source), static_cast<long>(offset), whence) == 0 ? 0 : -1;
}

int closeCallback(void* source)
{
    if (source)
        std::fclose(static_cast<std::FILE*>(source));
    return 0;
}

long tellCallback(void* source)
{
    if (!source)
        return -1;
    return std::ftell(static_cast<std::FILE*>(source));
}

} // namespace

OggStream::OggStream(SoundSystem* system, const std::string& fileName, std::int32_t index)
    : m_system(system), m_index(index)
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return;
    ov_callbacks callbacks{readCallback, seekCallback, closeCallback, tellCallback};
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
    m_streamChannels = info->channels;
    m_streamRate = info->rate;
    m_format = m_streamChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    m_decoder = std::move(decoder);
}

OggStream::~OggStream()
{
    if (m_decoder) {
        if (m_system)
            m_system->detachSound(this);
        ov_clear(m_decoder.get());
        m_decoder.reset();
    }
    if (m_system)
        m_system->releaseSlot(m_index, this);
}

bool OggStream::fillBuffer(ALuint buffer, double& position)
{
    if (!m_decoder)
        return false;
    std::vector<char> work(kSoundWorkBufferBytes, 0);
    // Seeking to where the decoder already stands is skipped: it would only
    // cost time, and on a damaged file a failed seek can leave the decoder
    // replaying the same stretch without end.
    if (position > -1.0 && position != ov_time_tell(m_decoder.get()))
        ov_time_seek(m_decoder.get(), position);
    int filled = 0;
    while (filled < kSoundChunkBytes) {
        int section = 0;
        long got = ov_read(m_decoder.get(), work.data() + filled, kSoundChunkBytes - filled, 0, 2, 1, &section);
        if (got < 0)
            throw SoundError("Stream Error: " + std::to_string(got), "TSSSound.FillBuffer");
        if (got == 0)
            break;
        filled += static_cast<int>(got);
    }
    position = ov_time_tell(m_decoder.get());
    // A chained file whose later part has other channels could leave part of
    // a frame; OpenAL takes whole frames only.
    const int frameBytes = m_format == AL_FORMAT_MONO16 ? 2 : 4;
    filled -= filled % frameBytes;
    if (filled <= 0)
        return false;
    alBufferData(buffer, m_format, work.data(), filled, static_cast<ALsizei>(m_streamRate));
    return true;
}

} // namespace lumbra::inline audio
