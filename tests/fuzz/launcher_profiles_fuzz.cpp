// The launcher's "launcher_profiles.json": the version it ran last.
#include "fuzz_support.h"
#include "game/game_install.h"

using namespace lumbra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFolder().Write("game/launcher_profiles.json", data, size);
    launcherLastVersion(FuzzFolder().Path() + "game/");
    return 0;
}
