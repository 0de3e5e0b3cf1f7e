// The version descriptions of today's game folders ("versions/<id>/<id>.json"),
// followed through their parents ("inheritsFrom") to a jar, and the choice of
// the version to show. The input holds up to three descriptions, of the
// versions "a", "b" and "c", split at VersionSeparator; only "a" has a jar, so
// the others are installed only through their parents.
#include "fuzz_support.h"
#include "game/game_install.h"
#include "game/game_layout.h"

#include <filesystem>

using namespace lumbra;

namespace
{
const char* const Ids[] = {"a", "b", "c"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzFolder().Write("game/versions/a/a.jar", nullptr, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> parts = SplitVersionParts(FuzzBytes(data, size));
    for (std::size_t i = 0; i < std::size(Ids); ++i) {
        const std::string name = std::string("game/versions/") + Ids[i] + "/" + Ids[i] + ".json";
        if (i < parts.size()) {
            FuzzFolder().Write(name, reinterpret_cast<const std::uint8_t*>(parts[i].data()), parts[i].size());
        } else {
            std::error_code ec;
            std::filesystem::remove(FuzzFolder().Path() + name, ec);
        }
    }
    const std::string game = FuzzFolder().Path() + "game/";
    const std::vector<GameVersion> versions = listGameVersions(game);
    GameVersion chosen;
    chooseGameVersion(versions, "c", "", chosen);
    chooseGameVersion(versions, "", "b", chosen);
    chooseGameVersion(versions, "", "", chosen);
    usesVersionLayout(game, "", chosen);
    return 0;
}
