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

// A small streaming layer over OpenAL: Ogg Vorbis files decoded chunk by
// chunk into the buffers of plain, non-positional sources. It takes no locks:
// its owner (the play list) makes sure that only one thread calls it at a time.

struct OggVorbis_File;
class TSSoundSystem;
class TSSChannel;

// An error of OpenAL or of the decoder; the music thread ends on it.
class ESSoundError : public std::runtime_error
{
public:
    ESSoundError(const std::string& message, const std::string& where)
        : std::runtime_error(message), Where(where)
    {
    }
    // The operation that failed, e.g. "TSSChannel.Play".
    const std::string Where;
};

// Bytes of 16-bit PCM decoded per chunk, and the work buffer that holds one.
constexpr int SoundChunkBytes = 65536;
constexpr int SoundWorkBufferBytes = 65540;
constexpr int ChannelBufferCount = 3;

// One Ogg Vorbis file opened for streaming. It keeps its file open for as
// long as it lives; a file the decoder refuses leaves it without one, and
// then it never yields audio.
class TSSSound
{
public:
    TSSSound(TSSoundSystem* system, const std::string& fileName, std::int32_t index);
    // Detaches the sound from every channel first, so no channel keeps playing it.
    ~TSSSound();
    TSSSound(const TSSSound&) = delete;
    TSSSound& operator=(const TSSSound&) = delete;

    // Decodes the next chunk into buffer; when position is above -1.0 the
    // decoder first seeks to that time. position becomes the decoder's time
    // afterwards. True when at least one byte was decoded. Throws
    // ESSoundError("Stream Error: <code>") on a decoding error.
    bool FillBuffer(ALuint buffer, double& position);

    bool HasFile() const { return Decoder != nullptr; }
    std::int32_t GetIndex() const { return Index; }
    ALenum GetFormat() const { return Format; }
    int GetChannels() const { return StreamChannels; }
    long GetRate() const { return StreamRate; }

private:
    TSSoundSystem* System;
    std::int32_t Index;
    std::unique_ptr<OggVorbis_File> Decoder; // absent when the decoder refused the file
    int StreamChannels = 0;
    long StreamRate = 0;
    ALenum Format = AL_FORMAT_STEREO16;
};

// One OpenAL source with three buffers of its own, kept queued while a sound plays.
class TSSChannel
{
public:
    TSSChannel();
    ~TSSChannel();
    TSSChannel(const TSSChannel&) = delete;
    TSSChannel& operator=(const TSSChannel&) = delete;

    void SetSound(TSSSound* sound, bool keepPosition);
    // Starts the remembered sound from its beginning. Throws ESSoundError
    // with the OpenAL error code when a call fails.
    void Play();
    void Stop();
    void StopIfSound(const TSSSound* sound);
    // Refills the buffers that finished playing; true when the last refill decoded audio.
    bool Update();
    // True when the source plays and the channel has a sound; also stored in Playing.
    bool IsPlaying();
    void SetGain(float gain);
    void UnqueueAll();
    bool CheckError();

    bool IsValid() const { return Valid; }
    // The result of the last IsPlaying test (cleared by Stop).
    bool GetPlaying() const { return Playing; }
    TSSSound* GetSound() const { return Sound; }
    double GetPosition() const { return Position; }
    ALenum GetLastError() const { return LastError; }
    ALuint GetSource() const { return Source; }
    // How many buffers the source has queued now.
    int QueuedBuffers() const;

private:
    ALuint Source = 0;
    std::array<ALuint, ChannelBufferCount> Buffers{};
    TSSSound* Sound = nullptr;
    double Position = 0.0;
    ALenum LastError = AL_NO_ERROR;
    bool Valid = false;
    bool Playing = false;
    bool KeepPosition = false;
};

// The output device and a fixed set of channels, with the table of open sounds.
class TSSoundSystem
{
public:
    // Opens the default output device and makes its context current, then
    // makes channelCount channels. A count below 1 opens nothing. Throws
    // ESSoundError("SSoundSystem Error: <code>") when there is no usable device.
    explicit TSSoundSystem(int channelCount);
    // Frees every channel, then the context and the device. Sounds are not freed here.
    ~TSSoundSystem();
    TSSoundSystem(const TSSoundSystem&) = delete;
    TSSoundSystem& operator=(const TSSoundSystem&) = delete;

    // A new sound for an existing file (the caller destroys it), or null when no such file exists.
    TSSSound* LoadSound(const std::string& fileName);
    // Plays sound on channel, or on the first free channel when channel is
    // null. Returns the channel used, or null when none was free.
    TSSChannel* PlaySound(TSSSound* sound, TSSChannel* channel, bool keepPosition);
    void Update();
    void DetachSound(const TSSSound* sound);
    int FindFreeChannel() const;
    bool CheckError();

    int ChannelCount() const { return static_cast<int>(Channels.size()); }
    TSSChannel* GetChannel(int index) const;
    ALenum GetLastError() const { return LastError; }
    const std::vector<TSSSound*>& GetSounds() const { return Sounds; }

private:
    friend class TSSSound;
    void ReleaseSlot(std::int32_t index, const TSSSound* sound);
    void CloseDevice();

    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    std::vector<std::unique_ptr<TSSChannel>> Channels;
    std::vector<TSSSound*> Sounds; // not owned; null for an empty slot
    ALenum LastError = AL_NO_ERROR;
};
