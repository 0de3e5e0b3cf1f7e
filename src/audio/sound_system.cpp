#include "audio/sound_system.h"

#include "platform/app_paths.h"

TSSoundSystem::TSSoundSystem(int channelCount)
{
    if (channelCount < 1)
        return;
    // The default device plays where a named device of another platform would.
    Device = alcOpenDevice(nullptr);
    if (Device) {
        Context = alcCreateContext(Device, nullptr);
        if (Context)
            alcMakeContextCurrent(Context);
    }
    // Without a current context OpenAL reports AL_INVALID_OPERATION here, so a
    // missing device or context shows up as an error code as well.
    bool failed = CheckError();
    if (!Device || !Context || failed) {
        if (!failed)
            LastError = AL_INVALID_OPERATION;
        CloseDevice();
        throw ESSoundError("SSoundSystem Error: " + std::to_string(LastError), "TSSoundSystem.Create");
    }
    Channels.reserve(static_cast<std::size_t>(channelCount));
    for (int i = 0; i < channelCount; ++i)
        Channels.push_back(std::make_unique<TSSChannel>());
}

TSSoundSystem::~TSSoundSystem()
{
    for (auto& channel : Channels)
        channel.reset();
    Channels.clear();
    CloseDevice();
}

void TSSoundSystem::CloseDevice()
{
    if (Context) {
        if (alcGetCurrentContext() == Context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(Context);
        Context = nullptr;
    }
    if (Device) {
        alcCloseDevice(Device);
        Device = nullptr;
    }
}

TSSSound* TSSoundSystem::LoadSound(const std::string& fileName)
{
    if (fileName.empty() || !FileExists(fileName))
        return nullptr;
    std::int32_t slot = -1;
    for (std::size_t i = 0; i < Sounds.size(); ++i)
        if (!Sounds[i]) {
            slot = static_cast<std::int32_t>(i);
            break;
        }
    if (slot < 0) {
        slot = static_cast<std::int32_t>(Sounds.size());
        Sounds.push_back(nullptr);
    }
    auto* sound = new TSSSound(this, fileName, slot);
    Sounds[static_cast<std::size_t>(slot)] = sound;
    return sound;
}

void TSSoundSystem::ReleaseSlot(std::int32_t index, const TSSSound* sound)
{
    if (index >= 0 && static_cast<std::size_t>(index) < Sounds.size() &&
        Sounds[static_cast<std::size_t>(index)] == sound)
        Sounds[static_cast<std::size_t>(index)] = nullptr;
}

TSSChannel* TSSoundSystem::PlaySound(TSSSound* sound, TSSChannel* channel, bool keepPosition)
{
    if (!channel) {
        int free = FindFreeChannel();
        if (free < 0)
            return nullptr;
        channel = Channels[static_cast<std::size_t>(free)].get();
    }
    channel->SetSound(sound, keepPosition);
    channel->Play();
    return channel;
}

void TSSoundSystem::Update()
{
    for (auto& channel : Channels)
        if (channel->IsValid())
            channel->Update();
}

void TSSoundSystem::DetachSound(const TSSSound* sound)
{
    if (!sound)
        return;
    for (auto& channel : Channels)
        if (channel->IsValid())
            channel->StopIfSound(sound);
}

int TSSoundSystem::FindFreeChannel() const
{
    for (std::size_t i = 0; i < Channels.size(); ++i)
        if (Channels[i]->IsValid() && !Channels[i]->GetPlaying())
            return static_cast<int>(i);
    return -1;
}

bool TSSoundSystem::CheckError()
{
    LastError = alGetError();
    return LastError != AL_NO_ERROR;
}

TSSChannel* TSSoundSystem::GetChannel(int index) const
{
    if (index < 0 || index >= ChannelCount())
        return nullptr;
    return Channels[static_cast<std::size_t>(index)].get();
}
