/*
 * Streams one sound through an OpenAL source with a fixed set of buffers that are filled, queued
 * and used again. setSound attaches a sound, play fills and queues the first buffers, and update
 * must then be called often enough to refill those played out. When no more data comes the queue
 * runs empty and the source stops. A channel whose OpenAL objects could not be made stays invalid,
 * and its methods then leave the source alone.
 */
#include "audio/sound_system.h"

namespace lumbra::inline audio {

SoundChannel::SoundChannel()
{
    alGenBuffers(kChannelBufferCount, m_buffers.data());
    if (checkError())
        return;
    alGenSources(1, &m_source);
    if (checkError()) {
        alDeleteBuffers(kChannelBufferCount, m_buffers.data());
        m_source = 0;
        return;
    }
    m_valid = true;
    // A plain stereo player: no position, no distance fading.
    alSource3f(m_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(m_source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSource3f(m_source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
}

SoundChannel::~SoundChannel()
{
    if (!m_valid)
        return;
    alSourceStop(m_source);
    unqueueAll();
    // The source goes before the buffers, because OpenAL refuses to delete a buffer that is still
    // attached to a source.
    alDeleteSources(1, &m_source);
    alDeleteBuffers(kChannelBufferCount, m_buffers.data());
    alGetError(); // nothing to report on the way out
}

void SoundChannel::setSound(OggStream* sound, bool keepPosition)
{
    stop();
    m_sound = sound;
    m_keepPosition = keepPosition;
}

void SoundChannel::play()
{
    stop();
    if (checkError())
        throw SoundError(std::to_string(m_lastError), "TSSChannel.Play(Stop)");
    if (!m_valid || !m_sound)
        return;
    int filled = 0;
    // Filling ends at the first failure, so the filled buffers are the first ones in the array. If
    // the third fill fails, filled is 2 and buffers 0 and 1 are queued.
    for (int i = 0; i < kChannelBufferCount; ++i) {
        if (!m_sound->fillBuffer(m_buffers[static_cast<std::size_t>(i)], m_position))
            break;
        ++filled;
    }
    if (filled == 0)
        return;
    alSourceQueueBuffers(m_source, filled, m_buffers.data());
    if (checkError())
        throw SoundError(std::to_string(m_lastError), "TSSChannel.Play(Queue)");
    alSourcePlay(m_source);
    if (checkError())
        throw SoundError(std::to_string(m_lastError), "TSSChannel.Play(Start)");
    // Record it at once, so the next free-channel search does not take this
    // channel before anyone has asked whether it plays.
    isPlaying();
}

void SoundChannel::stop()
{
    m_playing = false;
    if (m_valid) {
        // Stopping marks every queued buffer as processed, and only processed buffers can be taken
        // off the queue.
        alSourceStop(m_source);
        unqueueAll();
    }
    m_position = 0.0;
}

void SoundChannel::stopIfSound(const OggStream* sound)
{
    if (m_sound && sound && m_sound->index() == sound->index()) {
        stop();
        m_sound = nullptr;
    }
}

bool SoundChannel::update()
{
    if (!m_valid || !m_sound)
        return false;
    // A source that ran dry is never restarted here: the owner sees it stopped.
    if (!isPlaying())
        return false;
    ALint processed = 0;
    alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
    bool result = false;
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
        if (!m_keepPosition)
            m_position = -1.0;
        result = m_sound->fillBuffer(buffer, m_position);
        // A buffer that got no data stays off the queue, which lets the source run out at the end.
        // The result is that of the last buffer handled, and false when none was due.
        if (result)
            alSourceQueueBuffers(m_source, 1, &buffer);
    }
    return result;
}

bool SoundChannel::isPlaying()
{
    bool playing = false;
    if (m_valid && m_sound) {
        ALint state = AL_STOPPED;
        alGetSourcei(m_source, AL_SOURCE_STATE, &state);
        playing = state == AL_PLAYING;
    }
    // Stored as well as returned, so the flag is only as fresh as the last call; play, update and
    // stop keep it current.
    m_playing = playing;
    return playing;
}

void SoundChannel::setGain(float gain)
{
    if (m_valid)
        alSourcef(m_source, AL_GAIN, gain);
}

void SoundChannel::unqueueAll()
{
    if (!m_valid)
        return;
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    for (ALint i = 0; i < queued; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_source, 1, &buffer);
    }
}

bool SoundChannel::checkError()
{
    // alGetError also clears the error, so the code is kept here for the exception text.
    m_lastError = alGetError();
    return m_lastError != AL_NO_ERROR;
}

int SoundChannel::queuedBuffers() const
{
    if (!m_valid)
        return 0;
    ALint queued = 0;
    alGetSourcei(m_source, AL_BUFFERS_QUEUED, &queued);
    return queued;
}

} // namespace lumbra::inline audio
