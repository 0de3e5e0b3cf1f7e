#include "engine/frame_loop.h"

#include "engine/app_context.h"
#include "engine/backgrounds.h"
#include "engine/engine_setup.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "engine/scheduler.h"
#include "engine/subtitles.h"
#include "platform/user_notice.h"
#include "render/font.h"
#include "render/ogl_helper.h"
#include "render/soft_timer.h"
#include "scene/mob_manager.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>

namespace {
void RandomSwitch(TEngineState& engine)
{
    const TOptions& settings = engine.context.settings;
    if (!ModePicksAtRandom(EffectiveMode(settings)) || settings.ScrRandomDuration == 0)
        return;
    if (engine.SwitchTime >= settings.ScrRandomDuration * 60.0) {
        SetupScreensaver(engine, engine.RunMode == 2, true);
        engine.SwitchTime = 0;
        engine.BlockChangeTime = 0;
        engine.Subtitle.Time = 0;
        // The time spent setting the scene up does not count as a frame.
        engine.context.frameClock->Update();
        engine.context.frameClock->Update();
    }
    engine.SwitchTime += FrameTime(engine);
}

void BlockChangeClock(TEngineState& engine)
{
    const TOptions& settings = engine.context.settings;
    const TSceneKind& scene = SceneKind(engine.CurrentScene);
    if (!scene.ChangesItsObject || !scene.ChangesItsObject(settings) || engine.BlockChangeDue ||
        engine.CurrentScene >= settings.RandomDuration.size())
        return;
    const std::uint16_t duration = settings.RandomDuration[engine.CurrentScene];
    if (duration == 0)
        return;
    if (engine.BlockChangeTime >= duration) {
        engine.BlockChangeTime = 0;
        engine.BlockChangeDue = true;
    }
    engine.BlockChangeTime += FrameTime(engine);
}

void SubtitleClock(TEngineState& engine)
{
    const TOptions& settings = engine.context.settings;
    if (!SceneKind(engine.CurrentScene).ShowsSubtitle || !settings.STEnabled || settings.STDuration == 0)
        return;
    engine.Subtitle.Time += FrameTime(engine);
    if (engine.Subtitle.Time >= settings.STDuration)
        NextSubtitle(engine);
}

void TurntableClock(TEngineState& engine)
{
    if (!SceneKind(engine.CurrentScene).Turns)
        return;
    engine.SpinAngle += FrameTime(engine) * 30;
    if (engine.SpinAngle > 359)
        engine.SpinAngle = 0;
}

void DrawFrameRate(const TEngineState& engine)
{
    if (!engine.SplashFont)
        return;
    const std::u16string text =
        FontTextFromUtf8(std::to_string(engine.context.frameClock->GetFPS()) + " fps");
    // Readable at any window size: a line is about a twentieth of the height.
    TOGL_Helper& view = engine.view;
    const float scale = static_cast<float>(std::max(view.height(), 120)) / 480.0f;
    const float height = engine.SplashFont->TextHeight(text, scale);
    glLoadIdentity();
    view.Begin2D(view.width(), view.height());
    BlendOn(view);
    glEnable(GL_BLEND);
    glColor3f(0, 0, 0);
    engine.SplashFont->DrawText(text, false, 8 + scale, view.height() - 8 - height - scale, 0, scale);
    glColor3f(1, 1, 0.4f);
    engine.SplashFont->DrawText(text, false, 8, view.height() - 8 - height, 0, scale);
    glDisable(GL_BLEND);
    BlendOff(view);
    view.End2D();
    glColor4f(1, 1, 1, 1);
}

// Marks the engine's frame as being drawn until the frame ends, however it ends.
struct TDrawingMark {
    explicit TDrawingMark(TEngineState& engine) : Engine(engine) { Engine.drawing = true; }
    ~TDrawingMark() { Engine.drawing = false; }
    TDrawingMark(const TDrawingMark&) = delete;
    TDrawingMark& operator=(const TDrawingMark&) = delete;

private:
    TEngineState& Engine;
};
} // namespace

void DrawFrame(TEngineState& engine, bool showFrameRate)
{
    TOGL_Helper& view = engine.view;
    if (!view.initialised())
        return;
    // A message box's event loop must not draw a frame over a half-drawn one
    // or one whose start-up is still going on.
    if (engine.drawing || MessageBoxOpen())
        return;
    TDrawingMark mark(engine);

    RandomSwitch(engine);
    // Clearing the colour that an opaque background then covers costs a
    // full-screen pass (four times over with samples) and shows nothing.
    if (BackgroundHidesClearColour(engine))
        view.ClearDepthOnly();
    else
        view.Clear();
    glColor4f(1, 1, 1, 1);
    if (engine.BackgroundTexture)
        DrawBackground(engine);

    BlockChangeClock(engine);
    SubtitleClock(engine);
    TurntableClock(engine);
    if (engine.context.creatures)
        engine.context.creatures->AnimateAll(FrameTime(engine));

    if (const TSceneKind& scene = SceneKind(engine.CurrentScene); scene.Draw)
        scene.Draw(engine);
    if (showFrameRate)
        DrawFrameRate(engine);
    view.SwapBuffers();
}

void DrawFrame(const EngineRun& run, bool showFrameRate)
{
    if (TEngineState* engine = run.engine())
        DrawFrame(*engine, showFrameRate);
}
