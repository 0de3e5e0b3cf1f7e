#pragma once
#include "audio/sound_system.h"
#include "platform/random.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// One known song. An empty FileName marks a free entry.
struct TSong {
    std::string FileName;
    // Set when the song could not be started (file gone, not Ogg Vorbis, no
    // audio); such a song is passed over until its entry is freed.
    bool Failed = false;
};

// One numbered list: indices into the songs, in play order.
using TNPL = std::vector<std::int32_t>;

// The songs and the numbered lists the music thread plays from. Every
// operation takes the play list's lock; callers that also hold the music
// thread's lock take that one first.
class TPlayList
{
public:
    // soundSystem may be null (no audio): the lists still work, nothing plays.
    TPlayList(TSSoundSystem* soundSystem, std::uint32_t seed);
    // Frees the current sound.
    ~TPlayList();
    TPlayList(const TPlayList&) = delete;
    TPlayList& operator=(const TPlayList&) = delete;

    void AddSong(const std::string& fileName, std::int32_t listIndex);
    void AddList();
    void ClearList(std::int32_t listIndex);
    void SelectList(std::int32_t listIndex);
    void SetStopped(bool value);
    void ShuffleList(std::int32_t listIndex);
    void SetVolume(float value);
    // Set without the play list's lock, as the music thread's operation does.
    void SetShuffle(bool value) { Shuffle = value; }
    // The sound system made after the play list (null: nothing plays).
    void SetSoundSystem(TSSoundSystem* soundSystem);
    // Reseeds the play list's own random generator.
    void SeedRandom(std::uint32_t seed);

    // One step of the player. True when it started a song in this pass.
    // May throw ESSoundError from the sound system.
    bool Update();
    // The next position in shuffle order: 0 for a list of fewer than two
    // songs, otherwise a random position other than Current.
    std::int32_t PickRandomNext();

    // Read-only views for the owner and for tests; take the lock.
    std::int32_t GetCurrent() const;
    std::int32_t GetCurrentList() const;
    bool GetStopped() const;
    bool GetShuffle() const { return Shuffle; }
    bool GetRestart() const;
    float GetVolume() const;
    std::int32_t ListCount() const;
    TNPL GetList(std::int32_t listIndex) const;
    std::vector<TSong> GetSongs() const;
    // The file of the song at Current in the current list, or empty.
    std::string CurrentFileName() const;
    TSSChannel* GetChannel() const;

private:
    bool ValidList(std::int32_t listIndex) const;
    bool SongFailed(std::int32_t position) const;
    std::int32_t PickRandomNextLocked();
    // Moves Current off failed songs in play order; false when every song of the list failed.
    bool SkipFailed(std::int32_t previous);

    mutable std::recursive_mutex Lock;
    TSSoundSystem* SoundSystem;
    TRandomGenerator Rng;
    TSSSound* CurrentSound = nullptr;
    TSSChannel* Channel = nullptr;
    std::vector<TSong> Songs;
    std::vector<TNPL> Lists;
    std::int32_t Current = -1;
    std::int32_t CurrentList = 0;
    bool Restart = false;
    bool Stopped = false;
    bool Shuffle = false;
    float Volume = 1.0f;
};
