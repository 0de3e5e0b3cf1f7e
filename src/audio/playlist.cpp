/*
 * Chooses which song plays next and hands it to the sound system. Songs sit in one table, and each
 * numbered list holds indices into it. Calls that edit or select lists only change this state and
 * stop the channel; update, called again and again, notices that nothing plays and starts the next
 * song. It first services the sound system, then moves m_current, passes over failed songs, and
 * loads and plays the file. The first channel obtained is kept and used again for later songs.
 */
#include "audio/playlist.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace lumbra::inline audio {

namespace
{
// Upper bound of the wait for a started song to report playing: the wait
// holds both music locks, so it must end even if the source never starts.
constexpr int kStartWaitLimitMs = 1000;
} // namespace

Playlist::Playlist(SoundSystem* soundSystem, std::uint32_t seed) : m_soundSystem(soundSystem), m_rng(seed)
{
    m_lists.emplace_back();
}

Playlist::~Playlist()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Only the sound is freed: the play list owns what loadSound returned, while the channel
    // belongs to the sound system.
    delete m_currentSound;
    m_currentSound = nullptr;
}

// Takes no lock, so the caller must hold it from this check until the index has been used.
bool Playlist::validList(std::int32_t listIndex) const
{
    return listIndex >= 0 && static_cast<std::size_t>(listIndex) < m_lists.size();
}

void Playlist::addSong(const std::string& fileName, std::int32_t listIndex)
{
    // An empty name would look like a free entry while a list still refers to it.
    if (fileName.empty())
        return;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::size_t entry = m_songs.size();
    // The lowest free entry is used first: after clearing a list that held songs 0 and 2, the next
    // two songs added get 0 and 2 again, and the table does not grow.
    for (std::size_t i = 0; i < m_songs.size(); ++i)
        if (m_songs[i].fileName.empty()) {
            entry = i;
            break;
        }
    if (entry == m_songs.size())
        m_songs.emplace_back();
    m_songs[entry].fileName = fileName;
    m_songs[entry].failed = false;
    if (validList(listIndex))
        m_lists[static_cast<std::size_t>(listIndex)].push_back(static_cast<std::int32_t>(entry));
}

void Playlist::addList()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_lists.emplace_back();
}

void Playlist::clearList(std::int32_t listIndex)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!validList(listIndex))
        return;
    PlayOrder& list = m_lists[static_cast<std::size_t>(listIndex)];
    // A cleared song keeps its place in the table as an empty entry, so indices in the other lists
    // stay in range. Where another list names the same entry, songFailed treats it as failed while
    // it is empty.
    for (std::int32_t song : list)
        if (song >= 0 && static_cast<std::size_t>(song) < m_songs.size())
            m_songs[static_cast<std::size_t>(song)] = Song{};
    list.clear();
    if (listIndex == m_currentList) {
        if (m_channel && m_channel->isPlaying())
            m_channel->stop();
        // Position 0 together with the restart flag makes update begin with the first song added
        // after the clearing, instead of stepping past it.
        m_current = 0;
        m_restart = true;
    }
}

void Playlist::selectList(std::int32_t listIndex)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!validList(listIndex) || m_lists[static_cast<std::size_t>(listIndex)].empty() ||
        listIndex == m_currentList)
        return;
    m_currentList = listIndex;
    m_current = 0;
    // stop also clears the channel's playing flag. Otherwise update would return early until the
    // old song had ended, and the new list would have to wait.
    if (m_channel)
        m_channel->stop();
    m_restart = true;
}

void Playlist::setStopped(bool value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_stopped = value;
    // Before the first song m_current is -1 and there is nothing to stop. The position is kept, so
    // playing resumes with the next choice of update, not inside the interrupted song.
    if (value && m_current != -1 && m_channel && m_channel->wasPlaying())
        m_channel->stop();
}

void Playlist::shuffleList(std::int32_t listIndex)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!validList(listIndex))
        return;
    PlayOrder& list = m_lists[static_cast<std::size_t>(listIndex)];
    if (list.empty())
        return;
    // The copy is needed because the list itself is overwritten with free marks before its songs
    // are dealt out again.
    const PlayOrder old = list;
    const auto count = static_cast<std::int32_t>(list.size());
    std::fill(list.begin(), list.end(), -1);
    // Each index in turn goes to a random place that is still free, which
    // gives every order the same chance.
    for (std::int32_t song : old) {
        // With 3 songs the first draw always fits, the second fits in 2 of 3 cases and the last in
        // 1 of 3, so the number of draws varies but each song finds a place. m_current is left
        // alone and may afterwards name another song.
        for (;;) {
            std::int32_t position = m_rng.next(count);
            if (list[static_cast<std::size_t>(position)] == -1) {
                list[static_cast<std::size_t>(position)] = song;
                break;
            }
        }
    }
}

void Playlist::setVolume(float value)
{
    if (std::isnan(value))
        return;
    // A value of 1.5 becomes 1.0 and -0.2 becomes 0.0; setGain passes on whatever it gets, so the
    // range is kept here.
    value = std::clamp(value, 0.0f, 1.0f);
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_channel)
        m_channel->setGain(value);
    m_volume = value;
}

void Playlist::setSoundSystem(SoundSystem* soundSystem)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_soundSystem = soundSystem;
}

void Playlist::seedRandom(std::uint32_t seed)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_rng.setSeed(seed);
}

std::int32_t Playlist::pickRandomNext()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return pickRandomNextLocked();
}

std::int32_t Playlist::pickRandomNextLocked()
{
    if (!validList(m_currentList))
        return 0;
    const auto count = static_cast<std::int32_t>(m_lists[static_cast<std::size_t>(m_currentList)].size());
    // With fewer than two songs there is no other position to draw, and the loop below would not
    // end for a lone song at m_current.
    if (count < 2)
        return 0;
    for (;;) {
        std::int32_t position = m_rng.next(count);
        if (position != m_current)
            return position;
    }
}

// The caller must have checked m_currentList and the position, as update does before it calls
// skipFailed.
bool Playlist::songFailed(std::int32_t position) const
{
    const PlayOrder& list = m_lists[static_cast<std::size_t>(m_currentList)];
    std::int32_t song = list[static_cast<std::size_t>(position)];
    return song < 0 || static_cast<std::size_t>(song) >= m_songs.size() ||
           m_songs[static_cast<std::size_t>(song)].failed ||
           m_songs[static_cast<std::size_t>(song)].fileName.empty();
}

bool Playlist::skipFailed(std::int32_t previous)
{
    if (!songFailed(m_current))
        return true;
    const auto count = static_cast<std::int32_t>(m_lists[static_cast<std::size_t>(m_currentList)].size());
    if (!m_shuffle) {
        // Starts at 1 because m_current itself has just been found failed. With 3 songs and
        // m_current 2, the remainder gives positions 0 and 1.
        for (std::int32_t step = 1; step < count; ++step) {
            std::int32_t position = (m_current + step) % count;
            if (!songFailed(position)) {
                m_current = position;
                return true;
            }
        }
        return false;
    }
    // Shuffle order: a random good song other than the one that just played,
    // or that one when it is the only good song left.
    std::vector<std::int32_t> candidates;
    // All good positions are gathered first, so one draw settles the choice and the search ends
    // even if nearly every song failed.
    for (std::int32_t position = 0; position < count; ++position)
        if (position != previous && !songFailed(position))
            candidates.push_back(position);
    if (!candidates.empty()) {
        m_current =
            candidates[static_cast<std::size_t>(m_rng.next(static_cast<std::int32_t>(candidates.size())))];
        return true;
    }
    if (previous >= 0 && previous < count && !songFailed(previous)) {
        m_current = previous;
        return true;
    }
    return false;
}

bool Playlist::update()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Must come before the tests below: it refills the buffers of playing channels and refreshes
    // what each knows about its source, which is how the end of a song is noticed. It runs while
    // the list is stopped, too.
    if (m_soundSystem)
        m_soundSystem->update();

    if (m_songs.empty() || m_stopped || !validList(m_currentList))
        return false;
    PlayOrder& list = m_lists[static_cast<std::size_t>(m_currentList)];
    if (list.empty())
        return false;
    if (m_current != -1 && m_channel && m_channel->wasPlaying())
        return false;
    // Without any channel nothing can play: leave the files closed.
    if (!m_soundSystem || (!m_channel && m_soundSystem->findFreeChannel() < 0))
        return false;

    const std::int32_t previous = m_current;
    const auto count = static_cast<std::int32_t>(list.size());
    // After clearList or selectList the position is already the wanted one. Otherwise a finished
    // song moves it on, and the initial -1 becomes 0.
    if (!m_restart) {
        if (m_current == -1)
            m_current = 0;
        else if (m_shuffle)
            m_current = pickRandomNextLocked();
        else
            ++m_current;
    }
    if (m_current < 0 || m_current >= count)
        m_current = 0;
    // Cleared before the search for a good song, so a list in which every song failed uses up its
    // restart as well.
    m_restart = false;
    if (!skipFailed(previous))
        return false;

    // The previous sound is deleted before the next is loaded, so the play list holds at most one
    // at a time.
    delete m_currentSound;
    m_currentSound = nullptr;
    Song& song = m_songs[static_cast<std::size_t>(list[static_cast<std::size_t>(m_current)])];
    // The result is null when the file does not exist. The channel then queues nothing, and the
    // loop below marks the song as failed in its first round.
    m_currentSound = m_soundSystem->loadSound(song.fileName);
    SoundChannel* used = m_soundSystem->playSound(m_currentSound, m_channel, true);
    // No channel was free. The song itself is not at fault, so it is not marked.
    if (!used)
        return false;
    m_channel = used;
    m_channel->setGain(m_volume);

    // Wait for the source to report playing. A song that queued nothing will
    // never play: it is marked so that later rounds pass over it. A source
    // that already played out a very short song counts as started.
    for (int waited = 0; !m_channel->isPlaying(); ++waited) {
        ALint state = AL_INITIAL;
        alGetSourcei(m_channel->source(), AL_SOURCE_STATE, &state);
        // Buffers that have played out still count as queued until they are taken off, so a very
        // short song that has already ended is not mistaken for one without audio.
        if (m_channel->queuedBuffers() == 0 || !m_currentSound || !m_currentSound->hasFile()) {
            song.failed = true;
            return false;
        }
        if (state == AL_STOPPED || waited >= kStartWaitLimitMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::int32_t Playlist::currentSong() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_current;
}

std::int32_t Playlist::currentList() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_currentList;
}

bool Playlist::isStopped() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_stopped;
}

bool Playlist::restarts() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_restart;
}

float Playlist::volume() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_volume;
}

std::int32_t Playlist::listCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return static_cast<std::int32_t>(m_lists.size());
}

PlayOrder Playlist::list(std::int32_t listIndex) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return validList(listIndex) ? m_lists[static_cast<std::size_t>(listIndex)] : PlayOrder{};
}

std::vector<Song> Playlist::songs() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_songs;
}

std::string Playlist::currentFileName() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!validList(m_currentList))
        return {};
    const PlayOrder& list = m_lists[static_cast<std::size_t>(m_currentList)];
    // Covers the time before the first song, when m_current is -1, and a cleared current list,
    // where 0 is already past the end.
    if (m_current < 0 || static_cast<std::size_t>(m_current) >= list.size())
        return {};
    std::int32_t song = list[static_cast<std::size_t>(m_current)];
    if (song < 0 || static_cast<std::size_t>(song) >= m_songs.size())
        return {};
    return m_songs[static_cast<std::size_t>(song)].fileName;
}

SoundChannel* Playlist::channel() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_channel;
}

// False before the first song, when there is no channel yet. Holding the lock keeps update from
// changing the channel meanwhile, but the call may have to wait while update starts a song.
bool Playlist::playing() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_channel && m_channel->wasPlaying();
}

} // namespace lumbra::inline audio
