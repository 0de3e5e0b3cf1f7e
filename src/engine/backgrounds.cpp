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
#include "platform/random.h"
#include "render/gl_view.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "settings/checked_file_list.h"
#include "settings/colour_value.h"
#include "settings/settings.h"

namespace lumbra::inline engine {

namespace
{

const std::string kMenuBackgroundFile = "Lumbra_Data/Backgrounds/Menu.png";
const std::string kScreenshotName = "Screenshot";

bool isDesktopCapture(const Texture* texture)
{
    return texture && lowerCaseAscii(texture->name()) == "screenshot";
}

bool sceneUsesMenuBackground(const Settings& settings, std::uint8_t scene)
{
    const std::int8_t setting = sceneKind(scene).menuBackgroundSetting;
    return setting >= 0 && settings.menuBackground[static_cast<std::size_t>(setting)];
}

// Makes texture the background and gives back the reference of the one it
// replaces, so a kept capture replaced by another picture is not counted twice.
void replaceBackground(EngineState& engine, Texture* texture)
{
    Texture* old = engine.backgroundTexture;
    engine.backgroundTexture = texture;
    if (old)
        old->release();
}

// A picture shown one texel per pixel looks the same sampled nearest as
// filtered, and a software renderer fills the screen several times faster
// so: the filters are switched for the draw and put back afterwards.
void drawTexelPerPixel(Texture& texture, double w, double h)
{
    texture.bind(GL_TEXTURE_2D, -1);
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    texture.draw(GL_TEXTURE_2D, 0, 0, w, h, 0, 0, w, h);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

} // namespace

void applyBackgroundColour(GlView& view, const Settings& settings)
{
    const ColourBytes colour = unpackColour(colourToRgb(settings.bgColour));
    // The saver window is drawn over entirely by OpenGL, so the clear colour
    // is the colour that shows.
    view.setClearColour(colour.red, colour.green, colour.blue, 255);
}

void chooseBackground(EngineState& engine, bool keepScreenshot)
{
    if (engine.backgroundTexture && !(keepScreenshot && isDesktopCapture(engine.backgroundTexture))) {
        engine.backgroundTexture->release();
        engine.backgroundTexture = nullptr;
    }
    const Settings& settings = engine.context.settings;
    if (sceneUsesMenuBackground(settings, engine.currentScene)) {
        // Today's game folders bring their own backdrop; the old layout keeps ours.
        TextureRegistry& registry = *engine.context.textures;
        Texture* game = loadGameMenuBackground(registry, engine.context.archives.get());
        replaceBackground(engine, game ? game : loadTexture(registry, kMenuBackgroundFile, true, false));
    } else if (settings.enableBackground && settings.desktopBackground &&
               anySceneUsesBackground(settings, engine.context.lists.randomScreens.get())) {
        replaceBackground(engine, desktopTexture(engine.context));
    } else if (settings.enableBackground && !settings.desktopBackground && engine.context.lists.backgrounds &&
               engine.context.lists.backgrounds->count() > 0)
        pickRandomBackground(engine);
}

void pickRandomBackground(EngineState& engine)
{
    const CheckedList* backgrounds = engine.context.lists.backgrounds.get();
    if (!backgrounds || backgrounds->count() == 0)
        return;
    std::vector<std::string> candidates;
    for (int i = 0; i < backgrounds->count(); ++i) {
        const CheckedListItem item = backgrounds->item(i);
        if (item.checked && !item.fileName.empty() && fileExists(makeAbsolutePath(item.fileName)))
            candidates.push_back(item.fileName);
    }
    if (candidates.empty())
        return;
    const auto choice = static_cast<std::size_t>(randomBelow(static_cast<std::int32_t>(candidates.size())));
    replaceBackground(engine, loadBackgroundPicture(*engine.context.textures, candidates[choice], 0, 0));
}

Texture* loadBackgroundPicture(TextureRegistry& registry, const std::string& path, std::int32_t w,
                                    std::int32_t h)
{
    std::string fileName = path;
    QImage picture = loadImageFile(fileName);
    if (picture.isNull())
        return nullptr;
    resizeToPowerOfTwo(picture, w, h);
    return textureFromPicture(registry, fileName, picture, false, false, false);
}

namespace
{
// The screen's size in device pixels; the view's size when there is no
// screen to ask.
std::pair<std::int32_t, std::int32_t> screenSizeInPixels(const AppContext& context, const GlView& view)
{
    const auto [width, height] = context.desktop.pixels();
    if (width > 0 && height > 0)
        return {width, height};
    return {view.width(), view.height()};
}
} // namespace

Texture* desktopTexture(AppContext& context)
{
    TextureRegistry& registry = *context.textures;
    if (registry.find(kScreenshotName) >= 0)
        return registry.acquire(kScreenshotName, false);
    std::string problem;
    const QImage capture = context.desktop.capture(problem);
    if (capture.isNull()) {
        reportProblem(problem, false);
        return nullptr;
    }
    const QImage picture = desktopPictureFromImage(capture);
    if (picture.isNull())
        return nullptr;
    return textureFromPicture(registry, kScreenshotName, picture, false, false, true);
}

namespace
{
bool backgroundIsDrawn(const EngineState& engine)
{
    // Draw takes a size of 0 for the texture's own size; an empty view shows nothing.
    return engine.backgroundTexture && sceneKind(engine.currentScene).choosable && engine.view.width() >= 1 &&
           engine.view.height() >= 1;
}
} // namespace

bool backgroundHidesClearColour(const EngineState& engine)
{
    // Every rule draws one rectangle over the whole view; a picture without
    // an alpha channel leaves nothing of what was under it, blended or not.
    const Texture* texture = engine.backgroundTexture;
    return backgroundIsDrawn(engine) && texture->textureId != 0 && texture->components == 3 &&
           texture->width > 0 && texture->height > 0;
}

void drawBackground(EngineState& engine)
{
    if (!backgroundIsDrawn(engine))
        return;
    GlView& view = engine.view;
    const std::int32_t viewWidth = view.width();
    const std::int32_t viewHeight = view.height();
    const auto [screenWidth, screenHeight] = screenSizeInPixels(engine.context, view);
    const Settings& settings = engine.context.settings;
    const bool menu = sceneUsesMenuBackground(settings, engine.currentScene);
    const double w = viewWidth;
    const double h = viewHeight;
    Texture& texture = *engine.backgroundTexture;

    view.begin2d(viewWidth, viewHeight);
    if (backgroundHidesClearColour(engine)) {
        // An opaque picture over every pixel comes out the same drawn once per
        // pixel and not multiplied by the (white) colour, and a software
        // renderer fills the view far quicker so. End2D restores both.
        glDisable(GL_MULTISAMPLE);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    // A stretched picture reads its own edge pixels at the view's edges
    // instead of blending in the opposite edge; anything else keeps wrapping.
    const bool stretched = settings.stretchBg && !settings.desktopBackground && !menu;
    texture.setWrap(stretched ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    if (settings.desktopBackground && !menu) {
        // The capture sits in the top rows; the rows added below it are skipped.
        const auto [captureWidth, captureHeight] = fitCaptureSize(screenWidth, screenHeight);
        texture.draw(GL_TEXTURE_2D, 0, 0, w, h, 0, texture.height - captureHeight, captureWidth,
                     captureHeight);
    } else if (settings.stretchBg && !menu) {
        texture.draw(GL_TEXTURE_2D, 0, 0, w, h, 0, 0, 0, 0);
    } else if (engine.runMode <= 1) {
        texture.draw(GL_TEXTURE_2D, 0, 0, w, h, 0, 0, screenWidth, screenHeight);
    } else {
        drawTexelPerPixel(texture, w, h);
    }
    view.end2d();
}

} // namespace lumbra::inline engine
