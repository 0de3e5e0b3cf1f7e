#pragma once
#include <string>
#include <cstdint>

class TOGL_Texture;
class TOGL_Helper;
class TOGL_TextureSystem;
struct TEngineState;
struct TOptions;

// What is drawn behind the scenes: the clear colour, the menu background,
// a picture from the user's list or a capture of the desktop.

// The clear colour from the BgColour of settings (a system colour code resolved
// to its RGB); also the saver window's own colour when there is one.
void ApplyBackgroundColour(TOGL_Helper& view, const TOptions& settings);
// Releases the old background (unless keepScreenshot and it is the desktop
// capture) and chooses the new one for the engine's current scene.
void ChooseBackground(TEngineState& engine, bool keepScreenshot);
// Draws the engine's background over the view by the first drawing rule that applies.
void DrawBackground(TEngineState& engine);
// True when DrawBackground will cover every pixel of the view with an opaque
// picture, so the frame need not clear the colour under it.
bool BackgroundHidesClearColour(const TEngineState& engine);
// A checked picture of the background list that exists, at random.
void PickRandomBackground(TEngineState& engine);
TOGL_Texture* LoadBackgroundPicture(TOGL_TextureSystem& registry, const std::string& path, std::int32_t w,
                                    std::int32_t h);
// The desktop capture "Screenshot" of registry (one more reference), made when needed.
TOGL_Texture* DesktopTexture(TOGL_TextureSystem& registry);
