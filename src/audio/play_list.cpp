/*
 * Keeps a table of songs and numbered lists of indices into it, and steps a player through one of
 * those lists. The editing methods never start a song: where needed they stop the channel and set
 * Current and Restart, which the next Update reads. Update picks a position, lets SkipFailed move
 * it off unusable songs, then loads the file and starts it. A mutex guards songs, lists and
 * position; private helpers such as PickRandomNextLocked take no lock and rely on a caller that
 * holds it.
 */
#include "audio/play_list.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// Upper bound of the wait for a started song to report playing: the wait
// holds both music locks, so it must end even if the source never starts.
constexpr int StartWaitLimitMs = 1000;
} // namespace

TPlayList::TPlayList(TSSoundSystem* soundSystem, std::uint32_t seed) : SoundSystem(soundSystem), Rng(seed)
{
    // List 0 exists from the start, so the initial CurrentList of 0 is valid and AddSong can fill
    // it without an earlier AddList.
    Lists.emplace_back();
}

TPlayList::~TPlayList()
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    delete CurrentSound;
    CurrentSound = nullptr;
}

bool TPlayList::ValidList(std::int32_t listIndex) const
{
    return listIndex >= 0 && static_cast<std::size_t>(listIndex) < Lists.size();
}

// Puts the song in the first free entry, or in a new one at the end, and appends that entry's
// index to the list. If entry 1 of 0 to 2 was freed, the new song gets index 1. With an invalid
// list index the song is still stored, but no list refers to it.
void TPlayList::AddSong(const std::string& fileName, std::int32_t listIndex)
{
    // An empty name would look like a free entry while a list still refers to it.
    if (fileName.empty())
        return;
    std::lock_guard<std::recursive_mutex> guard(Lock);
    std::size_t entry = Songs.size();
    for (std::size_t i = 0; i < Songs.size(); ++i)
        if (Songs[i].FileName.empty()) {
            entry = i;
            break;
        }
    if (entry == Songs.size())
        Songs.emplace_back();
    Songs[entry].FileName = fileName;
    Songs[entry].Failed = false;
    if (ValidList(listIndex))
        Lists[static_cast<std::size_t>(listIndex)].push_back(static_cast<std::int32_t>(entry));
}

void TPlayList::AddList()
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    Lists.emplace_back();
}

void TPlayList::ClearList(std::int32_t listIndex)
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (!ValidList(listIndex))
        return;
    TNPL& list = Lists[static_cast<std::size_t>(listIndex)];
    // Entries are blanked, not erased: erasing would shift later songs and make the indices held
    // by other lists name the wrong ones.
    for (std::int32_t song : list)
        if (song >= 0 && static_cast<std::size_t>(song) < Songs.size())
            Songs[static_cast<std::size_t>(song)] = TSong{};
    list.clear();
    if (listIndex == CurrentList) {
        if (Channel && Channel->IsPlaying())
            Channel->Stop();
        Current = 0;
        // Restart makes Update play position 0 as it stands. Without it Update would step to 1
        // first and pass over the first of several songs added later.
        Restart = true;
    }
}

void TPlayList::SelectList(std::int32_t listIndex)
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    // Choosing the current list again changes nothing, so its song is not started anew. An empty
    // list is refused and the current one stays.
    if (!ValidList(listIndex) || Lists[static_cast<std::size_t>(listIndex)].empty() ||
        listIndex == CurrentList)
        return;
    CurrentList = listIndex;
    Current = 0;
    if (Channel)
        Channel->Stop();
    Restart = true;
}

void TPlayList::SetStopped(bool value)
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    Stopped = value;
    // Current stays as it is, so after SetStopped(false) Update goes on as after a finished song:
    // in list order position 2 is followed by 3, unless Restart is set.
    if (value && Current != -1 && Channel && Channel->GetPlaying())
        Channel->Stop();
}

void TPlayList::ShuffleList(std::int32_t listIndex)
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (!ValidList(listIndex))
        return;
    TNPL& list = Lists[static_cast<std::size_t>(listIndex)];
    if (list.empty())
        return;
    const TNPL old = list;
    const auto count = static_cast<std::int32_t>(list.size());
    // Here -1 marks a free place. It cannot be taken for a song, because AddSong stores only
    // indices from 0 up.
    std::fill(list.begin(), list.end(), -1);
    // Each index in turn goes to a random place that is still free, which
    // gives every order the same chance.
    for (std::int32_t song : old) {
        // Draws repeat until one hits a free place. There are as many places as songs, so one is
        // always left; with 4 songs the last needs about 4 draws on average.
        for (;;) {
            std::int32_t position = Rng.Next(count);
            if (list[static_cast<std::size_t>(position)] == -1) {
                list[static_cast<std::size_t>(position)] = song;
                break;
            }
        }
    }
}

void TPlayList::SetVolume(float value)
{
    // std::clamp would let NaN through, since both of its comparisons are false for NaN.
    if (std::isnan(value))
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (Channel)
        Channel->SetGain(value);
    // Kept for Update, which sets it on the channel of each song it starts, so a volume given
    // before there is a channel still takes effect.
    Volume = value;
}

void TPlayList::SetSoundSystem(TSSoundSystem* soundSystem)
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    SoundSystem = soundSystem;
}

void TPlayList::SeedRandom(std::uint32_t seed)
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    Rng.SetSeed(seed);
}

std::int32_t TPlayList::PickRandomNext()
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return PickRandomNextLocked();
}

std::int32_t TPlayList::PickRandomNextLocked()
{
    if (!ValidList(CurrentList))
        return 0;
    const auto count = static_cast<std::int32_t>(Lists[static_cast<std::size_t>(CurrentList)].size());
    // A single song must be answered here: if Current were 0, the loop below could never draw
    // another position.
    if (count < 2)
        return 0;
    for (;;) {
        std::int32_t position = Rng.Next(count);
        if (position != Current)
            return position;
    }
}

// Needs a valid CurrentList and a position inside it, as neither is checked here. An empty
// FileName counts as failed because ClearList may have freed an entry that another list still
// names.
bool TPlayList::SongFailed(std::int32_t position) const
{
    const TNPL& list = Lists[static_cast<std::size_t>(CurrentList)];
    std::int32_t song = list[static_cast<std::size_t>(position)];
    return song < 0 || static_cast<std::size_t>(song) >= Songs.size() ||
           Songs[static_cast<std::size_t>(song)].Failed ||
           Songs[static_cast<std::size_t>(song)].FileName.empty();
}

bool TPlayList::SkipFailed(std::int32_t previous)
{
    if (!SongFailed(Current))
        return true;
    const auto count = static_cast<std::int32_t>(Lists[static_cast<std::size_t>(CurrentList)].size());
    if (!Shuffle) {
        // Tries each other position once, wrapping at the end: with 4 songs and Current 2 the
        // order is 3, 0, 1.
        for (std::int32_t step = 1; step < count; ++step) {
            std::int32_t position = (Current + step) % count;
            if (!SongFailed(position)) {
                Current = position;
                return true;
            }
        }
        return false;
    }
    // Shuffle order: a random good song other than the one that just played,
    // or that one when it is the only good song left.
    std::vector<std::int32_t> candidates;
    for (std::int32_t position = 0; position < count; ++position)
        if (position != previous && !SongFailed(position))
            candidates.push_back(position);
    if (!candidates.empty()) {
        Current =
            candidates[static_cast<std::size_t>(Rng.Next(static_cast<std::int32_t>(candidates.size())))];
        return true;
    }
    if (previous >= 0 && previous < count && !SongFailed(previous)) {
        Current = previous;
        return true;
    }
    return false;
}

bool TPlayList::Update()
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (SoundSystem)
        SoundSystem->Update();

    if (Songs.empty() || Stopped || !ValidList(CurrentList))
        return false;
    TNPL& list = Lists[static_cast<std::size_t>(CurrentList)];
    if (list.empty())
        return false;
    if (Current != -1 && Channel && Channel->GetPlaying())
        return false;
    // Without any channel nothing can play: leave the files closed.
    if (!SoundSystem || (!Channel && SoundSystem->FindFreeChannel() < 0))
        return false;

    // Taken before Current moves, so that SkipFailed can tell in shuffle order which song came
    // last. It is -1 before the first song and then rules out no position.
    const std::int32_t previous = Current;
    const auto count = static_cast<std::int32_t>(list.size());
    if (!Restart) {
        if (Current == -1)
            Current = 0;
        else if (Shuffle)
            Current = PickRandomNextLocked();
        else
            ++Current;
    }
    // In list order this wraps the end to the start: with 3 songs, position 2 steps to 3 and
    // becomes 0.
    if (Current < 0 || Current >= count)
        Current = 0;
    Restart = false;
    if (!SkipFailed(previous))
        return false;

    delete CurrentSound;
    // Set to null before loading, so that if LoadSound throws, neither a later pass nor the
    // destructor deletes the old sound a second time.
    CurrentSound = nullptr;
    TSong& song = Songs[static_cast<std::size_t>(list[static_cast<std::size_t>(Current)])];
    CurrentSound = SoundSystem->LoadSound(song.FileName);
    TSSChannel* used = SoundSystem->PlaySound(CurrentSound, Channel, true);
    if (!used)
        return false;
    Channel = used;
    Channel->SetGain(Volume);

    // Wait for the source to report playing. A song that queued nothing will
    // never play: it is marked so that later rounds pass over it. A source
    // that already played out a very short song counts as started.
    for (int waited = 0; !Channel->IsPlaying(); ++waited) {
        ALint state = AL_INITIAL;
        alGetSourcei(Channel->GetSource(), AL_SOURCE_STATE, &state);
        // Tested ahead of the state and the limit, so a song with nothing queued is marked in the
        // first round instead of being waited for.
        if (Channel->QueuedBuffers() == 0 || !CurrentSound || !CurrentSound->HasFile()) {
            song.Failed = true;
            return false;
        }
        // Reaching the limit also counts as started: after 1000 sleeps of at least 1 ms each,
        // Update still returns true.
        if (state == AL_STOPPED || waited >= StartWaitLimitMs)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::int32_t TPlayList::GetCurrent() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return Current;
}

std::int32_t TPlayList::GetCurrentList() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return CurrentList;
}

bool TPlayList::GetStopped() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return Stopped;
}

bool TPlayList::GetRestart() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return Restart;
}

float TPlayList::GetVolume() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return Volume;
}

std::int32_t TPlayList::ListCount() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return static_cast<std::int32_t>(Lists.size());
}

TNPL TPlayList::GetList(std::int32_t listIndex) const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return ValidList(listIndex) ? Lists[static_cast<std::size_t>(listIndex)] : TNPL{};
}

std::vector<TSong> TPlayList::GetSongs() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return Songs;
}

std::string TPlayList::CurrentFileName() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    if (!ValidList(CurrentList))
        return {};
    const TNPL& list = Lists[static_cast<std::size_t>(CurrentList)];
    // Current is -1 before the first song, and 0 with an empty list after ClearList, so both ends
    // need the check.
    if (Current < 0 || static_cast<std::size_t>(Current) >= list.size())
        return {};
    std::int32_t song = list[static_cast<std::size_t>(Current)];
    if (song < 0 || static_cast<std::size_t>(song) >= Songs.size())
        return {};
    return Songs[static_cast<std::size_t>(song)].FileName;
}

TSSChannel* TPlayList::GetChannel() const
{
    std::lock_guard<std::recursive_mutex> guard(Lock);
    return Channel;
}
