/*
 * Creates and destroys a run's state and reduces raw settings to values the drawing code can use
 * without further checks.
 */
#include "engine/engine_state.h"

#include "engine/app_context.h"
#include "render/frame_clock.h"

#include "engine/scene_table.h"
#include "render/camera.h"
#include "render/font_cache.h"
#include "scene/falling_blocks.h"
#include "scene/logo.h"
#include "settings/colour_value.h"
#include "settings/settings.h"

namespace lumbra::inline engine {

EngineState::EngineState(AppContext& context, GlView& view) : context(context), view(view) {}
// Defined here because the unique_ptr members need the complete Camera, FontCache and Logo types,
// which the header merely declares.
EngineState::~EngineState() = default;

double frameTime(const EngineState& engine)
{
    return static_cast<double>(engine.context.frameClock->frameTime);
}

std::uint8_t effectiveMode(const Settings& settings)
{
    // Modes count from 1, so with six rows 6 is kept and 7 becomes 0.
    return settings.mode > sceneCount() ? 0 : settings.mode;
}

std::int32_t effectiveBlockType(std::int32_t setting) { return setting < 0 || setting > 255 ? 0 : setting; }

// NaN fails the comparison too and gives 1.
double effectiveScale(double setting) { return setting > 0 ? setting : 1.0; }

Vector3f colourToVector(std::int32_t colour)
{
    const ColourBytes bytes = unpackColour(static_cast<std::uint32_t>(colour));
    return Vector3f{bytes.red / 255.0f, bytes.green / 255.0f, bytes.blue / 255.0f};
}

} // namespace lumbra::inline engine
