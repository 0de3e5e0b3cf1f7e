#include "engine/backgrounds.h"

#include <GL/gl.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "assets/image_loading.h"
#include "assets/menu_background.h"
#include "assets/paths.h"
#include "assets/picture_conversion.h"
#include "assets/texture_loading.h"
#include "diag/error_log.h"
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_table.h"
#include "engine/scheduler.h"
#include "engine/system_colours.h"
#include "platform/app_paths.h"
#include "platform/desktop_capture.h"
#include "platform/random.h"
#include "render/ogl_helper.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "settings/checked_file_list.h"
#include "settings/colour_value.h"
#include "settings/settings.h"

namespace
{

const std::string MenuBackgroundFile = "Lumbra_Data/Backgrounds/Menu.png";
const std::string ScreenshotName = "Screenshot";

bool IsDesktopCapture(const TOGL_Texture* texture)
{
    return texture && LowerCaseAscii(texture->GetName()) == "screenshot";
}

bool SceneUsesMenuBackground(const TOptions& settings, std::uint8_t scene)
{
    const std::int8_t setting = SceneKind(scene).MenuBackgroundSetting;
    return setting >= 0 && settings.MenuBackground[static_cast<std::size_t>(setting)];
}

// Makes texture the background and gives back the reference of the one it
// replaces, so a kept capture replaced by another picture is not counted twice.
void ReplaceBackground(TEngineState& engine, TOGL_Texture* texture)
{
    TOGL_Texture* old = engine.BackgroundTexture;
    engine.BackgroundTexture = texture;
    if (old)
        old->Release();
}

// A picture shown one texel per pixel looks the same sampled nearest as
// filtered, and a software renderer fills the screen several times faster
// so: the filters are switched for the draw and put back afterwards.
void DrawTexelPerPixel(TOGL_Texture& texture, double w, double h)
{
    texture.Bind(GL_TEXTURE_2D, -1);
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    texture.Draw(GL_TEXTURE_2D, 0, 0, w, h, 0, 0, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

} // namespace

void ApplyBackgroundColour(TOGL_Helper& view, const TOptions& settings)
{
    const ColourBytes colour = unpackColour(ColourToRGB(settings.BgColour));
    // The saver window is drawn over entirely by OpenGL, so the clear colour
    // is the colour that shows.
    view.SetClearColour(colour.red, colour.green, colour.blue, 255);
}

void ChooseBackground(TEngineState& engine, bool keepScreenshot)
{
    if (engine.BackgroundTexture && !(keepScreenshot && IsDesktopCapture(engine.BackgroundTexture))) {
        engine.BackgroundTexture->Release();
        engine.BackgroundTexture = nullptr;
    }
    const TOptions& settings = engine.context.settings;
    if (SceneUsesMenuBackground(settings, engine.CurrentScene)) {
        // Today's game folders bring their own backdrop; the old layout keeps ours.
        TOGL_TextureSystem& registry = *engine.context.textures;
        TOGL_Texture* game = LoadGameMenuBackground(registry, engine.context.archives.get());
        ReplaceBackground(engine, game ? game : LoadTexture(registry, MenuBackgroundFile, true, false));
    } else if (settings.EnableBackground && settings.DesktopBackground &&
               AnySceneUsesBackground(settings, engine.context.lists.randomScreens.get())) {
        ReplaceBackground(engine, DesktopTexture(*engine.context.textures));
    } else if (settings.EnableBackground && !settings.DesktopBackground && engine.context.lists.backgrounds &&
               engine.context.lists.backgrounds->Count() > 0)
        PickRandomBackground(engine);
}

void PickRandomBackground(TEngineState& engine)
{
    const TCheckedFileList* backgrounds = engine.context.lists.backgrounds.get();
    if (!backgrounds || backgrounds->Count() == 0)
        return;
    std::vector<std::string> candidates;
    for (int i = 0; i < backgrounds->Count(); ++i) {
        const TCheckedFileListItem item = backgrounds->GetItem(i);
        if (item.Checked && !item.FileName.empty() && FileExists(MakeAbsolutePath(item.FileName)))
            candidates.push_back(item.FileName);
    }
    if (candidates.empty())
        return;
    const auto choice = static_cast<std::size_t>(Random(static_cast<std::int32_t>(candidates.size())));
    ReplaceBackground(engine, LoadBackgroundPicture(*engine.context.textures, candidates[choice], 0, 0));
}

TOGL_Texture* LoadBackgroundPicture(TOGL_TextureSystem& registry, const std::string& path, std::int32_t w,
                                    std::int32_t h)
{
    std::string fileName = path;
    FIBITMAP* bitmap = LoadImageFile(fileName);
    if (!bitmap)
        return nullptr;
    ResizeToPowerOfTwo(bitmap, w, h);
    TBitmapPtr owned(bitmap);
    return TextureFromBitmap(registry, fileName, owned.get(), false, false, false);
}

namespace
{
// The primary screen's size in device pixels; the view's size when there is
// no screen to ask.
std::pair<std::int32_t, std::int32_t> ScreenSizeInPixels(const TOGL_Helper& view)
{
    const auto [width, height] = PrimaryScreenPixels();
    if (width > 0 && height > 0)
        return {width, height};
    return {view.width(), view.height()};
}
} // namespace

TOGL_Texture* DesktopTexture(TOGL_TextureSystem& registry)
{
    if (registry.Find(ScreenshotName) >= 0)
        return registry.AddTexture(ScreenshotName, false);
    std::string problem;
    const QImage capture = CaptureDesktop(problem);
    if (capture.isNull()) {
        AddToErrorLog(problem, false);
        return nullptr;
    }
    TBitmapPtr bitmap(DesktopBitmapFromImage(capture));
    if (!bitmap)
        return nullptr;
    return TextureFromBitmap(registry, ScreenshotName, bitmap.get(), false, false, true);
}

namespace
{
bool BackgroundIsDrawn(const TEngineState& engine)
{
    // Draw takes a size of 0 for the texture's own size; an empty view shows nothing.
    return engine.BackgroundTexture && SceneKind(engine.CurrentScene).Choosable && engine.view.width() >= 1 &&
           engine.view.height() >= 1;
}
} // namespace

bool BackgroundHidesClearColour(const TEngineState& engine)
{
    // Every rule draws one rectangle over the whole view; a picture without
    // an alpha channel leaves nothing of what was under it, blended or not.
    const TOGL_Texture* texture = engine.BackgroundTexture;
    return BackgroundIsDrawn(engine) && texture->TextureID != 0 && texture->Components == 3 &&
           texture->Width > 0 && texture->Height > 0;
}

void DrawBackground(TEngineState& engine)
{
    if (!BackgroundIsDrawn(engine))
        return;
    TOGL_Helper& view = engine.view;
    const std::int32_t viewWidth = view.width();
    const std::int32_t viewHeight = view.height();
    const auto [screenWidth, screenHeight] = ScreenSizeInPixels(view);
    const TOptions& settings = engine.context.settings;
    const bool menu = SceneUsesMenuBackground(settings, engine.CurrentScene);
    const double w = viewWidth;
    const double h = viewHeight;
    TOGL_Texture& texture = *engine.BackgroundTexture;

    view.Begin2D(viewWidth, viewHeight);
    if (BackgroundHidesClearColour(engine)) {
        // An opaque picture over every pixel comes out the same drawn once per
        // pixel and not multiplied by the (white) colour, and a software
        // renderer fills the view far quicker so. End2D restores both.
        glDisable(GL_MULTISAMPLE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    // A stretched picture reads its own edge pixels at the view's edges
    // instead of blending in the opposite edge; anything else keeps wrapping.
    const bool stretched = settings.StretchBg && !settings.DesktopBackground && !menu;
    texture.SetWrap(stretched ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    if (settings.DesktopBackground && !menu) {
        // The capture sits in the top rows; the rows added below it are skipped.
        const auto [captureWidth, captureHeight] = FitCaptureSize(screenWidth, screenHeight);
        texture.Draw(GL_TEXTURE_2D, 0, 0, w, h, 0, texture.Height - captureHeight, captureWidth,
                     captureHeight);
    } else if (settings.StretchBg && !menu) {
        texture.Draw(GL_TEXTURE_2D, 0, 0, w, h, 0, 0, 0, 0);
    } else if (engine.RunMode <= 1) {
        texture.Draw(GL_TEXTURE_2D, 0, 0, w, h, 0, 0, screenWidth, screenHeight);
    } else {
        DrawTexelPerPixel(texture, w, h);
    }
    view.End2D();
}
