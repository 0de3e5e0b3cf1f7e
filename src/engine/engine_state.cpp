#include "engine/engine_state.h"

#include "engine/app_context.h"
#include "render/soft_timer.h"

#include "engine/scene_table.h"
#include "render/camera.h"
#include "render/font_manager.h"
#include "scene/falling_blocks.h"
#include "scene/logo.h"
#include "settings/colour_value.h"
#include "settings/settings.h"

TEngineState::TEngineState(AppContext& context, TOGL_Helper& view) : context(context), view(view) {}
TEngineState::~TEngineState() = default;

double FrameTime(const TEngineState& engine)
{
    return static_cast<double>(engine.context.frameClock->FrameTime);
}

std::uint8_t EffectiveMode(const TOptions& settings)
{
    return settings.Mode > SceneCount() ? 0 : settings.Mode;
}

std::int32_t EffectiveBlockType(std::int32_t setting) { return setting < 0 || setting > 255 ? 0 : setting; }

double EffectiveScale(double setting) { return setting > 0 ? setting : 1.0; }

TVector3f ColourToVector(std::int32_t colour)
{
    const ColourBytes bytes = unpackColour(static_cast<std::uint32_t>(colour));
    return TVector3f{bytes.red / 255.0f, bytes.green / 255.0f, bytes.blue / 255.0f};
}
