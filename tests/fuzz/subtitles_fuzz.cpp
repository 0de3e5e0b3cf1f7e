// The subtitle file: read with the settings, made into the shown lines and
// turned into the font's text.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_table.h"
#include "engine/subtitles.h"
#include "fuzz_support.h"
#include "render/font.h"
#include "render/gl_view.h"
#include "settings/settings.h"

using namespace lumbra;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("LUMBRA_APP_DIR", FuzzFolder().Path().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzFolder().Write("Lumbra_Data/Subtitles.txt", data, size);
    AppContext context(partsWithoutMusic());
    loadSettings(context.settings, context.textureSwitches, allSceneOptions());
    GlView view;
    EngineState engine(context, view);
    loadSubtitleLines(engine);
    for (const std::string& line : engine.subtitle.lines)
        fontTextFromUtf8(line);
    nextSubtitle(engine);
    return 0;
}
