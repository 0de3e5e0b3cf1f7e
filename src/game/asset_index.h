#pragma once
#include <string>
#include <vector>

namespace lumbra::inline game {

// Today's game keeps its music in a store of files named by their hash
// ("assets/objects/<first two hex digits>/<hash>"), listed by name in an asset
// index ("assets/indexes/<id>.json").

struct IndexedSong {
    std::string name; // as the music lists show it: "music/game/calm1.ogg"
    std::string path; // the object file that holds it
};

// The songs of index id in the game folder: every ".ogg" whose name, after
// "minecraft/sounds/" (or the old "sounds/"), begins with "music/",
// "newmusic/" or "records/", and whose object file exists; sorted by name.
// A missing index gives none; a damaged one is reported and gives none.
std::vector<IndexedSong> readIndexedSongs(const std::string& gameFolder, const std::string& indexId);

} // namespace lumbra::inline game
