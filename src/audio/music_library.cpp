#include "audio/music_library.h"

#include "audio/sound_thread.h"
#include "game/asset_index.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "platform/random.h"
#include "settings/checked_lists.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace
{

// Lists written on another platform use "\" between folders.
std::string NormalisedLower(const std::string& text)
{
    std::string result = LowerCaseAscii(text);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

bool EndsWith(const std::string& name, const std::string& suffix)
{
    return name.size() > suffix.size() &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void Scan(const std::string& folder, const std::string& suffix, std::vector<std::string>& found,
          std::set<std::pair<std::uintmax_t, std::string>>& visited)
{
    std::error_code ec;
    // A folder reached twice (through a link) is scanned once, so a link loop ends.
    fs::path canonical = fs::canonical(folder, ec);
    if (ec || !visited.insert({0, canonical.string()}).second)
        return;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!EndsWith(name, suffix))
            continue;
        const std::string path = folder + name;
        std::error_code typeError;
        if (fs::is_directory(path, typeError))
            Scan(path + "/", suffix, found, visited);
        else
            found.push_back(path);
    }
}

} // namespace

void ScanMusicFolder(const std::string& folder, const std::string& extension, std::vector<std::string>& found)
{
    if (folder.empty())
        return;
    std::set<std::pair<std::uintmax_t, std::string>> visited;
    Scan(WithTrailingSlash(folder), "." + extension, found, visited);
}

std::string RelativeMusicName(const std::string& path, const std::string& base)
{
    return RelativePath(path, base).value_or(path);
}

bool IsSongChecked(const TCheckedFileList* list, const std::string& name)
{
    if (!list)
        return true;
    const std::string wanted = NormalisedLower(name);
    for (int i = 0; i < list->Count(); ++i) {
        TCheckedFileListItem item = list->GetItem(i);
        if (!item.FileName.empty() && NormalisedLower(item.FileName) == wanted)
            return item.Checked;
    }
    return true;
}

std::vector<TGameSong> GameSongs(const std::string& gameFolderSetting, const std::string& wantedVersion)
{
    std::vector<TGameSong> songs;
    if (gameFolderSetting.empty() || !IsMinecraftDirValid(WithTrailingSlash(gameFolderSetting)))
        return songs;
    const GameLayout layout = ReadGameLayout(gameFolderSetting, wantedVersion);
    if (layout.modern) {
        // Listed by their names in the index, which stay the same from
        // version to version while the stored files are named by hash.
        for (const TIndexedSong& song : ReadIndexedSongs(layout.folder, layout.version.AssetIndexId))
            songs.push_back({song.Name, song.Path});
        return songs;
    }
    std::vector<std::string> found;
    for (const std::string& folder : layout.musicFolders())
        ScanMusicFolder(folder, "ogg", found);
    for (const std::string& path : found)
        songs.push_back({RelativeMusicName(path, layout.folder), path});
    return songs;
}

std::vector<std::string> ChooseMusic(const TOptions& settings, const TCheckedFileList* musicList,
                                     const TCheckedFileList* customMusicList)
{
    std::vector<std::string> songs;
    if (!settings.SoundEffects || !settings.Music)
        return songs;
    for (const TGameSong& song : GameSongs(settings.MinecraftDir, settings.GameVersion))
        if (IsSongChecked(musicList, song.Name))
            songs.push_back(song.Path);
    if (customMusicList)
        for (int i = 0; i < customMusicList->Count(); ++i) {
            TCheckedFileListItem item = customMusicList->GetItem(i);
            if (item.Checked && !item.FileName.empty())
                songs.push_back(item.FileName);
        }
    return songs;
}

void StartMusic(TSoundThread& thread, const TOptions& settings, const TCheckedFileList* musicList,
                const TCheckedFileList* customMusicList, std::uint32_t seed, bool applyStoredVolume)
{
    if (!settings.SoundEffects) {
        thread.SetStopped(true);
        return;
    }
    thread.SetStopped(true);
    thread.ClearList(0);
    for (const std::string& song : ChooseMusic(settings, musicList, customMusicList))
        thread.AddSong(song, 0);
    if (applyStoredVolume)
        thread.SetVolume(std::min(1.0f, settings.MusicVolume / 100.0f));
    thread.SeedRandom(seed);
    thread.SetShuffle(true);
    thread.ShuffleList(0);
    thread.SetStopped(false);
    thread.SelectList(0);
}

std::uint32_t PlayListSeed(TRandomGenerator& shared)
{
    // Both generators step the same way: seeded with the shared generator's
    // next value as it is, the play list would draw exactly what the main
    // thread draws next. Scrambling the value puts it far away on the cycle.
    auto value = static_cast<std::uint32_t>(shared.NextFloat() * 4294967296.0);
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}

void StartMusic(TSoundThread* thread, const TOptions& settings, const CheckedLists& lists,
                bool applyStoredVolume)
{
    if (!thread)
        return;
    const std::uint32_t seed = PlayListSeed(SharedRandom());
    StartMusic(*thread, settings, lists.music.get(), lists.customMusic.get(), seed, applyStoredVolume);
}
