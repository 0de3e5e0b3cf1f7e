#pragma once
#include <string>
#include <cstdint>

namespace lumbra::inline render { class Texture; }
namespace lumbra::inline render { class GlView; }
namespace lumbra::inline render { class TextureRegistry; }
namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline engine {

class AppContext;

struct EngineState;

// What is drawn behind the scenes: the clear colour, the menu background,
// a picture from the user's list or a capture of the desktop.

// The clear colour from the BgColour of settings (a system colour code resolved
// to its RGB); also the saver window's own colour when there is one.
void applyBackgroundColour(GlView& view, const Settings& settings);
// Releases the old background (unless keepScreenshot and it is the desktop
// capture) and chooses the new one for the engine's current scene.
void chooseBackground(EngineState& engine, bool keepScreenshot);
// Draws the engine's background over the view by the first drawing rule that applies.
void drawBackground(EngineState& engine);
// True when drawBackground will cover every pixel of the view with an opaque
// picture, so the frame need not clear the colour under it.
bool backgroundHidesClearColour(const EngineState& engine);
// A checked picture of the background list that exists, at random.
void pickRandomBackground(EngineState& engine);
Texture* loadBackgroundPicture(TextureRegistry& registry, const std::string& path, std::int32_t w,
                                    std::int32_t h);
// The desktop capture "Screenshot" of the context's registry (one more
// reference), taken from the context's desktop source when needed.
Texture* desktopTexture(AppContext& context);

} // namespace lumbra::inline engine
