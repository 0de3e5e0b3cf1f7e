// An asset index ("assets/indexes/<id>.json"): the songs it lists whose
// object files exist. The objects of the generated index's songs exist, so
// a listed song is also taken.
#include "fuzz_support.h"
#include "game/asset_index.h"
#include "modern_install.h"

using namespace lumbra;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    for (const std::string& song : GeneratedSongNames())
        FuzzFolder().Write("game/" + ObjectPath(song), nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFolder().Write("game/assets/indexes/5.json", data, size);
    readIndexedSongs(FuzzFolder().Path() + "game/", "5");
    return 0;
}
