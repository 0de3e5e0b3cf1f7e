#pragma once
#include "audio/sound_system.h"
#include "platform/random.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lumbra::inline audio {

// One known song. An empty fileName marks a free entry.
struct Song {
    std::string fileName;
    // Set when the song could not be started (file gone, not Ogg Vorbis, no
    // audio); such a song is passed over until its entry is freed.
    bool failed = false;
};

// One numbered list: indices into the songs, in play order.
using PlayOrder = std::vector<std::int32_t>;

// The songs and the numbered lists the music thread plays from. Every
// operation takes the play list's lock; callers that also hold the music
// thread's lock take that one first.
class Playlist
{
public:
    // soundSystem may be null (no audio): the lists still work, nothing plays.
    Playlist(SoundSystem* soundSystem, std::uint32_t seed);
    // Frees the current sound.
    ~Playlist();
    Playlist(const Playlist&) = delete;
    Playlist& operator=(const Playlist&) = delete;

    void addSong(const std::string& fileName, std::int32_t listIndex);
    void addList();
    void clearList(std::int32_t listIndex);
    void selectList(std::int32_t listIndex);
    void setStopped(bool value);
    void shuffleList(std::int32_t listIndex);
    void setVolume(float value);
    // Set without the play list's lock, as the music thread's operation does.
    void setShuffle(bool value) { m_shuffle = value; }
    // The sound system made after the play list (null: nothing plays).
    void setSoundSystem(SoundSystem* soundSystem);
    // Reseeds the play list's own random generator.
    void seedRandom(std::uint32_t seed);

    // One step of the player. True when it started a song in this pass.
    // May throw SoundError from the sound system.
    bool update();
    // The next position in shuffle order: 0 for a list of fewer than two
    // songs, otherwise a random position other than Current.
    std::int32_t pickRandomNext();

    // Read-only views for the owner and for tests; take the lock.
    std::int32_t currentSong() const;
    std::int32_t currentList() const;
    bool isStopped() const;
    bool isShuffled() const { return m_shuffle; }
    bool restarts() const;
    float volume() const;
    std::int32_t listCount() const;
    PlayOrder list(std::int32_t listIndex) const;
    std::vector<Song> songs() const;
    // The file of the song at Current in the current list, or empty.
    std::string currentFileName() const;
    SoundChannel* channel() const;
    // True when the current song's channel played at the last update. Safe
    // from any thread, unlike asking channel(), which the music thread updates.
    bool playing() const;

private:
    bool validList(std::int32_t listIndex) const;
    bool songFailed(std::int32_t position) const;
    std::int32_t pickRandomNextLocked();
    // Moves Current off failed songs in play order; false when every song of the list failed.
    bool skipFailed(std::int32_t previous);

    mutable std::recursive_mutex m_lock;
    SoundSystem* m_soundSystem;
    RandomGenerator m_rng;
    OggStream* m_currentSound = nullptr;
    SoundChannel* m_channel = nullptr;
    std::vector<Song> m_songs;
    std::vector<PlayOrder> m_lists;
    std::int32_t m_current = -1;
    std::int32_t m_currentList = 0;
    bool m_restart = false;
    bool m_stopped = false;
    bool m_shuffle = false;
    float m_volume = 1.0f;
};

} // namespace lumbra::inline audio
