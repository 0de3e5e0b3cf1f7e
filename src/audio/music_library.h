#pragma once
#include "settings/settings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumbra::inline settings { struct CheckedLists; }
namespace lumbra::inline settings { class CheckedList; }
namespace lumbra::inline platform { class RandomGenerator; }

namespace lumbra::inline audio {

class MusicThread;

// What the saver plays: the game's own songs from its "resources/music/" and
// "resources/newmusic/" folders (or, in today's layout, those of the chosen
// version's asset index, by their index names), less those the user unchecked, then the
// user's own checked songs, shuffled into list 0 of the play list.

// The files below folder whose names end in "." + extension, in the order
// the file system lists them. A sub-folder is entered only when its own name
// matches too. Names compare case-sensitively, as the disk does.
void scanMusicFolder(const std::string& folder, const std::string& extension,
                     std::vector<std::string>& found);

// path relative to base (which gets a trailing "/") when path begins with
// base, compared ignoring letter case; otherwise path itself.
std::string relativeMusicName(const std::string& path, const std::string& base);

// One of the game's own songs: the name the music lists show and the file that holds it.
struct GameSong {
    std::string name;
    std::string path;
};

// The game's songs in the folder, in the order found: the ".ogg" files of
// "resources/music/" and then "resources/newmusic/", named relative to the
// folder; in today's layout the chosen version's indexed songs by their
// index names. None when the folder is not a valid game folder.
std::vector<GameSong> gameSongs(const std::string& gameFolder, const std::string& wantedVersion);

// The check flag of the list's entry for a game song, names compared
// ignoring letter case and with "\" read as "/" (lists written on another
// platform); true when the list (which may be null) has no such entry.
bool isSongChecked(const CheckedList* list, const std::string& name);

// The songs the music start adds to list 0, in order, before shuffling:
// nothing when SoundEffects or Music is off. Lists may be null (empty).
std::vector<std::string> chooseMusic(const Settings& settings, const CheckedList* musicList,
                                     const CheckedList* customMusicList);

// Fills list 0 of thread with chooseMusic and starts it in shuffle order.
// With SoundEffects off it only stops the music. seed reseeds the play
// list's generator so each start shuffles anew; applyStoredVolume sets the
// gain to MusicVolume / 100 (the configuration dialog, which sets the gain
// itself, passes false).
void startMusic(MusicThread& thread, const Settings& settings, const CheckedList* musicList,
                const CheckedList* customMusicList, std::uint32_t seed, bool applyStoredVolume);

// The engine's music start on thread: settings and the two music lists of
// lists, seeded from the main thread's generator. Does nothing when there is
// no music thread (null).
void startMusic(MusicThread* thread, const Settings& settings, const CheckedLists& lists,
                bool applyStoredVolume = true);
// The seed of the play list's generator, drawn from the shared one, so that
// the two generators' sequences differ.
std::uint32_t playListSeed(RandomGenerator& shared);

} // namespace lumbra::inline audio
