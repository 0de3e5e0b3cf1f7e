#include "audio/sound_system.h"

TSSChannel::TSSChannel()
{
    alGenBuffers(ChannelBufferCount, Buffers.data());
    if (CheckError())
        return;
    alGenSources(1, &Source);
    if (CheckError()) {
        alDeleteBuffers(ChannelBufferCount, Buffers.data());
        Source = 0;
        return;
    }
    Valid = true;
    // A plain stereo player: no position, no distance fading.
    alSource3f(Source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(Source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSource3f(Source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(Source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(Source, AL_SOURCE_RELATIVE, AL_TRUE);
}

TSSChannel::~TSSChannel()
{
    if (!Valid)
        return;
    alSourceStop(Source);
    UnqueueAll();
    alDeleteSources(1, &Source);
    alDeleteBuffers(ChannelBufferCount, Buffers.data());
    alGetError(); // nothing to report on the way out
}

void TSSChannel::SetSound(TSSSound* sound, bool keepPosition)
{
    Stop();
    Sound = sound;
    KeepPosition = keepPosition;
}

void TSSChannel::Play()
{
    Stop();
    if (CheckError())
        throw ESSoundError(std::to_string(LastError), "TSSChannel.Play(Stop)");
    if (!Valid || !Sound)
        return;
    int filled = 0;
    for (int i = 0; i < ChannelBufferCount; ++i) {
        if (!Sound->FillBuffer(Buffers[static_cast<std::size_t>(i)], Position))
            break;
        ++filled;
    }
    if (filled == 0)
        return;
    alSourceQueueBuffers(Source, filled, Buffers.data());
    if (CheckError())
        throw ESSoundError(std::to_string(LastError), "TSSChannel.Play(Queue)");
    alSourcePlay(Source);
    if (CheckError())
        throw ESSoundError(std::to_string(LastError), "TSSChannel.Play(Start)");
    // Record it at once, so the next free-channel search does not take this
    // channel before anyone has asked whether it plays.
    IsPlaying();
}

void TSSChannel::Stop()
{
    Playing = false;
    if (Valid) {
        alSourceStop(Source);
        UnqueueAll();
    }
    Position = 0.0;
}

void TSSChannel::StopIfSound(const TSSSound* sound)
{
    if (Sound && sound && Sound->GetIndex() == sound->GetIndex()) {
        Stop();
        Sound = nullptr;
    }
}

bool TSSChannel::Update()
{
    if (!Valid || !Sound)
        return false;
    // A source that ran dry is never restarted here: the owner sees it stopped.
    if (!IsPlaying())
        return false;
    ALint processed = 0;
    alGetSourcei(Source, AL_BUFFERS_PROCESSED, &processed);
    bool result = false;
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(Source, 1, &buffer);
        if (!KeepPosition)
            Position = -1.0;
        result = Sound->FillBuffer(buffer, Position);
        if (result)
            alSourceQueueBuffers(Source, 1, &buffer);
    }
    return result;
}

bool TSSChannel::IsPlaying()
{
    bool playing = false;
    if (Valid && Sound) {
        ALint state = AL_STOPPED;
        alGetSourcei(Source, AL_SOURCE_STATE, &state);
        playing = state == AL_PLAYING;
    }
    Playing = playing;
    return playing;
}

void TSSChannel::SetGain(float gain)
{
    if (Valid)
        alSourcef(Source, AL_GAIN, gain);
}

void TSSChannel::UnqueueAll()
{
    if (!Valid)
        return;
    ALint queued = 0;
    alGetSourcei(Source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(Source, 1, &buffer);
    }
}

bool TSSChannel::CheckError()
{
    LastError = alGetError();
    return LastError != AL_NO_ERROR;
}

int TSSChannel::QueuedBuffers() const
{
    if (!Valid)
        return 0;
    ALint queued = 0;
    alGetSourcei(Source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}
