// The settings file "SSConfig.cfg": read, then written back.
#include "engine/scene_table.h"
#include "fuzz_support.h"
#include "settings/settings.h"

using namespace lumbra;

// libFuzzer calls this once before the first input, so the folder is set before settings are
// loaded or saved.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("LUMBRA_APP_DIR", FuzzFolder().Path().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFolder().Write("Lumbra_Data/SSConfig.cfg", data, size);
    Settings settings;
    TextureSwitches switches;
    loadSettings(settings, switches, allSceneOptions());
    saveSettings(settings, switches, allSceneOptions());
    // Reads what saveSettings wrote over the input, into objects that still hold the first load's
    // values.
    loadSettings(settings, switches, allSceneOptions());
    return 0;
}
