#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct OggVorbis_File;

namespace lumbra::inline audio {

// A small streaming layer over OpenAL: Ogg Vorbis files decoded chunk by
// chunk into the buffers of plain, non-positional sources. It takes no locks:
// its owner (the play list) makes sure that only one thread calls it at a time.

class SoundSystem;
class SoundChannel;

// An error of OpenAL or of the decoder; the music thread ends on it.
class SoundError : public std::runtime_error
{
public:
    SoundError(const std::string& message, const std::string& where)
        : std::runtime_error(message), where(where)
    {
    }
    // The operation that failed, e.g. "SoundChannel.Play".
    const std::string where;
};

// Bytes of 16-bit PCM decoded per chunk, and the work buffer that holds one.
constexpr int kSoundChunkBytes = 65536;
constexpr int kSoundWorkBufferBytes = 65540;
constexpr int kChannelBufferCount = 3;

// One Ogg Vorbis file opened for streaming. It keeps its file open for as
// long as it lives; a file the decoder refuses leaves it without one, and
// then it never yields audio.
class OggStream
{
public:
    OggStream(SoundSystem* system, const std::string& fileName, std::int32_t index);
    // Detaches the sound from every channel first, so no channel keeps playing it.
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Decodes the next chunk into buffer; when position is above -1.0 the
    // decoder first seeks to that time. position becomes the decoder's time
    // afterwards. True when at least one byte was decoded. Throws
    // SoundError("Stream Error: <code>") on a decoding error.
    bool fillBuffer(ALuint buffer, double& position);

    bool hasFile() const { return m_decoder != nullptr; }
    std::int32_t index() const { return m_index; }
    ALenum format() const { return m_format; }
    int channelCount() const { return m_streamChannels; }
    long sampleRate() const { return m_streamRate; }

private:
    SoundSystem* m_system;
    std::int32_t m_index;
    std::unique_ptr<OggVorbis_File> m_decoder; // absent when the decoder refused the file
    int m_streamChannels = 0;
    long m_streamRate = 0;
    ALenum m_format = AL_FORMAT_STEREO16;
};

// One OpenAL source with three buffers of its own, kept queued while a sound plays.
class SoundChannel
{
public:
    SoundChannel();
    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

    void setSound(OggStream* sound, bool keepPosition);
    // Starts the remembered sound from its beginning. Throws SoundError
    // with the OpenAL error code when a call fails.
    void play();
    void stop();
    void stopIfSound(const OggStream* sound);
    // Refills the buffers that finished playing; true when the last refill decoded audio.
    bool update();
    // True when the source plays and the channel has a sound; also stored in Playing.
    bool isPlaying();
    void setGain(float gain);
    void unqueueAll();
    bool checkError();

    bool isValid() const { return m_valid; }
    // The result of the last isPlaying test (cleared by Stop).
    bool wasPlaying() const { return m_playing; }
    OggStream* sound() const { return m_sound; }
    double position() const { return m_position; }
    ALenum lastError() const { return m_lastError; }
    ALuint source() const { return m_source; }
    // How many buffers the source has queued now.
    int queuedBuffers() const;

private:
    ALuint m_source = 0;
    std::array<ALuint, kChannelBufferCount> m_buffers{};
    OggStream* m_sound = nullptr;
    double m_position = 0.0;
    ALenum m_lastError = AL_NO_ERROR;
    bool m_valid = false;
    bool m_playing = false;
    bool m_keepPosition = false;
};

// The output device and a fixed set of channels, with the table of open sounds.
class SoundSystem
{
public:
    // Opens the default output device and makes its context current, then
    // makes channelCount channels. A count below 1 opens nothing. Throws
    // SoundError("SSoundSystem Error: <code>") when there is no usable device.
    explicit SoundSystem(int channelCount);
    // Frees every channel, then the context and the device. Sounds are not freed here.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // A new sound for an existing file (the caller destroys it), or null when no such file exists.
    OggStream* loadSound(const std::string& fileName);
    // Plays sound on channel, or on the first free channel when channel is
    // null. Returns the channel used, or null when none was free.
    SoundChannel* playSound(OggStream* sound, SoundChannel* channel, bool keepPosition);
    void update();
    void detachSound(const OggStream* sound);
    int findFreeChannel() const;
    bool checkError();

    int channelCount() const { return static_cast<int>(m_channels.size()); }
    SoundChannel* channel(int index) const;
    ALenum lastError() const { return m_lastError; }
    const std::vector<OggStream*>& sounds() const { return m_sounds; }

private:
    friend class OggStream;
    void releaseSlot(std::int32_t index, const OggStream* sound);
    void closeDevice();

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;
    std::vector<std::unique_ptr<SoundChannel>> m_channels;
    std::vector<OggStream*> m_sounds; // not owned; null for an empty slot
    ALenum m_lastError = AL_NO_ERROR;
};

} // namespace lumbra::inline audio
