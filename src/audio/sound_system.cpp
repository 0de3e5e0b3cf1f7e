/*
 * Owns the OpenAL device, its context and a fixed set of channels, and keeps a slot table of the
 * loaded sounds. A caller gets a sound from loadSound and passes it to playSound, which uses the
 * given channel or finds a free one. Regular update calls then keep the channels supplied with
 * data. The table does not own the sounds: whoever loaded one deletes it.
 */
#include "audio/sound_system.h"

#include "platform/app_paths.h"

namespace lumbra::inline audio {

SoundSystem::SoundSystem(int channelCount)
{
    // Without channels no device is opened, and findFreeChannel then finds nothing.
    if (channelCount < 1)
        return;
    // The default device plays where a named device of another platform would.
    m_device = alcOpenDevice(nullptr);
    if (m_device) {
        m_context = alcCreateContext(m_device, nullptr);
        if (m_context)
            alcMakeContextCurrent(m_context);
    }
    // Without a current context OpenAL reports AL_INVALID_OPERATION here, so a
    // missing device or context shows up as an error code as well.
    bool failed = checkError();
    if (!m_device || !m_context || failed) {
        if (!failed)
            m_lastError = AL_INVALID_OPERATION;
        // The destructor does not run when a constructor throws, so the device and context must be
        // closed here.
        closeDevice();
        throw SoundError("SSoundSystem Error: " + std::to_string(m_lastError), "TSSoundSystem.Create");
    }
    m_channels.reserve(static_cast<std::size_t>(channelCount));
    for (int i = 0; i < channelCount; ++i)
        m_channels.push_back(std::make_unique<SoundChannel>());
}

SoundSystem::~SoundSystem()
{
    // Channels go first, as their destructors make OpenAL calls that need the context.
    for (auto& channel : m_channels)
        channel.reset();
    m_channels.clear();
    closeDevice();
}

void SoundSystem::closeDevice()
{
    if (m_context) {
        // A context must not be current when it is destroyed, and the device can be closed only
        // once its contexts are gone.
        if (alcGetCurrentContext() == m_context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        m_context = nullptr;
    }
    if (m_device) {
        alcCloseDevice(m_device);
        m_device = nullptr;
    }
}

OggStream* SoundSystem::loadSound(const std::string& fileName)
{
    if (fileName.empty() || !fileExists(fileName))
        return nullptr;
    std::int32_t slot = -1;
    for (std::size_t i = 0; i < m_sounds.size(); ++i)
        if (!m_sounds[i]) {
            slot = static_cast<std::int32_t>(i);
            break;
        }
    if (slot < 0) {
        slot = static_cast<std::int32_t>(m_sounds.size());
        // The slot stays null until the sound is built, so if the constructor throws, the slot is
        // simply free for the next load.
        m_sounds.push_back(nullptr);
    }
    auto* sound = new OggStream(this, fileName, slot);
    m_sounds[static_cast<std::size_t>(slot)] = sound;
    return sound;
}

void SoundSystem::releaseSlot(std::int32_t index, const OggStream* sound)
{
    // The pointer is compared as well, so a sound cannot clear a slot that now holds another one.
    if (index >= 0 && static_cast<std::size_t>(index) < m_sounds.size() &&
        m_sounds[static_cast<std::size_t>(index)] == sound)
        m_sounds[static_cast<std::size_t>(index)] = nullptr;
}

SoundChannel* SoundSystem::playSound(OggStream* sound, SoundChannel* channel, bool keepPosition)
{
    if (!channel) {
        int free = findFreeChannel();
        if (free < 0)
            return nullptr;
        channel = m_channels[static_cast<std::size_t>(free)].get();
    }
    channel->setSound(sound, keepPosition);
    channel->play();
    return channel;
}

void SoundSystem::update()
{
    for (auto& channel : m_channels)
        if (channel->isValid())
            channel->update();
}

void SoundSystem::detachSound(const OggStream* sound)
{
    if (!sound)
        return;
    for (auto& channel : m_channels)
        if (channel->isValid())
            channel->stopIfSound(sound);
}

int SoundSystem::findFreeChannel() const
{
    // Channels that failed to initialise keep their place but are passed over, so with channel 0
    // invalid and 1 playing the answer is 2, if that one is idle.
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (m_channels[i]->isValid() && !m_channels[i]->wasPlaying())
            return static_cast<int>(i);
    return -1;
}

bool SoundSystem::checkError()
{
    m_lastError = alGetError();
    return m_lastError != AL_NO_ERROR;
}

SoundChannel* SoundSystem::channel(int index) const
{
    if (index < 0 || index >= channelCount())
        return nullptr;
    return m_channels[static_cast<std::size_t>(index)].get();
}

} // namespace lumbra::inline audio
