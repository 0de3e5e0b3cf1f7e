/*
 * Gathers the songs to play and hands them to the music thread. The pointer form of startMusic
 * draws a seed and passes on to the reference form, which rebuilds list 0 from chooseMusic.
 * chooseMusic takes the game's songs from gameSongs, drops those whose list entry is unchecked,
 * then appends the user's checked ones. gameSongs reads either the asset index or the music
 * folders, depending on the layout found.
 */
#include "audio/music_library.h"

#include "audio/music_thread.h"
#include "game/asset_index.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "platform/random.h"
#include "settings/checked_lists.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace lumbra::inline audio {

namespace fs = std::filesystem;

namespace
{

// Lists written on another platform use "\" between folders.
std::string normalisedLower(const std::string& text)
{
    // Lower case and "/" throughout, so "Music\Calm.ogg" and "music/calm.ogg" compare equal.
    std::string result = lowerCaseAscii(text);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool endsWith(const std::string& name, const std::string& suffix)
{
    // The size must be strictly greater, so a name that is nothing but the suffix, such as ".ogg",
    // does not match.
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Expects folder to end in "/", because paths are built by plain joining; the recursive call adds
// the slash itself.
void scan(const std::string& folder, const std::string& suffix, std::vector<std::string>& found,
          std::set<std::pair<std::uintmax_t, std::string>>& visited)
{
    std::error_code ec;
    // A folder reached twice (through a link) is scanned once, so a link loop ends.
    fs::path canonical = fs::canonical(folder, ec);
    // The number in the pair is the same for every folder, so the canonical path alone decides. A
    // folder that cannot be resolved, such as a missing one, adds nothing.
    if (ec || !visited.insert({0, canonical.string()}).second)
        return;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    // An error while stepping ends this folder's loop but keeps what was already found.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!endsWith(name, suffix))
            continue;
        const std::string path = folder + name;
        // Kept apart from ec, so a failed type query does not end the loop. The entry then counts
        // as no directory and is listed as a file.
        std::error_code typeError;
        if (fs::is_directory(path, typeError))
            scan(path + "/", suffix, found, visited);
        else
            found.push_back(path);
    }
}

} // namespace

void scanMusicFolder(const std::string& folder, const std::string& extension, std::vector<std::string>& found)
{
    if (folder.empty())
        return;
    std::set<std::pair<std::uintmax_t, std::string>> visited;
    scan(withTrailingSlash(folder), "." + extension, found, visited);
}

std::string relativeMusicName(const std::string& path, const std::string& base)
{
    return relativePath(path, base).value_or(path);
}

bool isSongChecked(const CheckedList* list, const std::string& name)
{
    if (!list)
        return true;
    const std::string wanted = normalisedLower(name);
    // The first matching entry decides, even when a later one has the same name with another flag.
    for (int i = 0; i < list->count(); ++i) {
        CheckedListItem item = list->item(i);
        if (!item.fileName.empty() && normalisedLower(item.fileName) == wanted)
            return item.checked;
    }
    return true;
}

std::vector<GameSong> gameSongs(const std::string& gameFolderSetting, const std::string& wantedVersion)
{
    std::vector<GameSong> songs;
    if (gameFolderSetting.empty() || !isMinecraftDirValid(withTrailingSlash(gameFolderSetting)))
        return songs;
    const GameLayout layout = readGameLayout(gameFolderSetting, wantedVersion);
    if (layout.modern) {
        // Listed by their names in the index, which stay the same from
        // version to version while the stored files are named by hash.
        for (const IndexedSong& song : readIndexedSongs(layout.folder, layout.version.assetIndexId))
            songs.push_back({song.name, song.path});
        return songs;
    }
    std::vector<std::string> found;
    // Songs of all the folders go into one list, so folder order is kept in the result.
    for (const std::string& folder : layout.musicFolders())
        scanMusicFolder(folder, "ogg", found);
    for (const std::string& path : found)
        songs.push_back({relativeMusicName(path, layout.folder), path});
    return songs;
}

std::vector<std::string> chooseMusic(const Settings& settings, const CheckedList* musicList,
                                     const CheckedList* customMusicList)
{
    std::vector<std::string> songs;
    if (!settings.soundEffects || !settings.music)
        return songs;
    for (const GameSong& song : gameSongs(settings.minecraftDir, settings.gameVersion))
        if (isSongChecked(musicList, song.name))
            songs.push_back(song.path);
    // These names go in as stored, with no check that the file exists and no removal of
    // duplicates.
    if (customMusicList)
        for (int i = 0; i < customMusicList->count(); ++i) {
            CheckedListItem item = customMusicList->item(i);
            if (item.checked && !item.fileName.empty())
                songs.push_back(item.fileName);
        }
    return songs;
}

void startMusic(MusicThread& thread, const Settings& settings, const CheckedList* musicList,
                const CheckedList* customMusicList, std::uint32_t seed, bool applyStoredVolume)
{
    if (!settings.soundEffects) {
        thread.setStopped(true);
        return;
    }
    // Each call below takes the thread's lock separately, so passes can run between them; the
    // stopped flag stays set while list 0 is emptied and refilled.
    thread.setStopped(true);
    thread.clearList(0);
    for (const std::string& song : chooseMusic(settings, musicList, customMusicList))
        thread.addSong(song, 0);
    // A setting of 50 gives a gain of 0.5, and 150 is capped at 1.0.
    if (applyStoredVolume)
        thread.setVolume(std::min(1.0f, settings.musicVolume / 100.0f));
    // The new seed has to be in place before shuffleList, or the order would still come from the
    // old generator state.
    thread.seedRandom(seed);
    thread.setShuffle(true);
    thread.shuffleList(0);
    thread.setStopped(false);
    thread.selectList(0);
}

// Relies on nextUnit staying below 1, so that the product fits 32 bits: 0.5 gives 2147483648,
// while 1.0 would not fit.
std::uint32_t playListSeed(RandomGenerator& shared)
{
    // Both generators step the same way: seeded with the shared generator's
    // next value as it is, the play list would draw exactly what the main
    // thread draws next. Scrambling the value puts it far away on the cycle.
    auto value = static_cast<std::uint32_t>(shared.nextUnit() * 4294967296.0);
    // Both kinds of step, the shifted xor and the multiplication by an odd number modulo 2^32, can
    // be undone, so different values always give different seeds.
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}

void startMusic(MusicThread* thread, const Settings& settings, const CheckedLists& lists,
                bool applyStoredVolume)
{
    if (!thread)
        return;
    // Drawn after the null check, so the shared generator does not advance without a music thread;
    // with sound effects off it still does.
    const std::uint32_t seed = playListSeed(sharedRandom());
    startMusic(*thread, settings, lists.music.get(), lists.customMusic.get(), seed, applyStoredVolume);
}

} // namespace lumbra::inline audio
