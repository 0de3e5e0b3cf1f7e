/*
 * Advances a running engine by one frame and draws it. The random switch runs first and may
 * replace the scene; then come the clear, the background, the clocks and the draw function in the
 * current scene's table row. The clocks keep their counters in EngineState and add the frame
 * clock's last frame time. blockChangeClock swaps nothing itself: it raises blockChangeDue, which
 * a scene's draw function acts on and lowers.
 */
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
#include "render/gl_view.h"
#include "render/frame_clock.h"
#include "scene/creature_registry.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>

namespace lumbra::inline engine {

namespace {
// The duration is in minutes: a setting of 2 switches once 120 seconds have been counted. The test
// comes before the addition, so the switch falls on the frame after the limit is reached.
void randomSwitch(EngineState& engine)
{
    const Settings& settings = engine.context.settings;
    if (!modePicksAtRandom(effectiveMode(settings)) || settings.scrRandomDuration == 0)
        return;
    if (engine.switchTime >= settings.scrRandomDuration * 60.0) {
        chooseAndSetUpScene(engine, engine.runMode == 2, true);
        engine.switchTime = 0;
        engine.blockChangeTime = 0;
        engine.subtitle.time = 0;
        // The time spent setting the scene up does not count as a frame.
        engine.context.frameClock->tick();
        // Frame time spans the last two ticks, so one tick would still measure the set-up; the
        // second leaves almost nothing between them.
        engine.context.frameClock->tick();
    }
    engine.switchTime += frameTime(engine);
}

void blockChangeClock(EngineState& engine)
{
    const Settings& settings = engine.context.settings;
    const SceneKind& scene = sceneKind(engine.currentScene);
    // The clock stands still while a change is waiting to be taken up. The index test guards the
    // duration list, whose size is not tied to the scene table.
    if (!scene.changesItsObject || !scene.changesItsObject(settings) || engine.blockChangeDue ||
        engine.currentScene >= settings.randomDuration.size())
        return;
    const std::uint16_t duration = settings.randomDuration[engine.currentScene];
    if (duration == 0)
        return;
    if (engine.blockChangeTime >= duration) {
        engine.blockChangeTime = 0;
        engine.blockChangeDue = true;
    }
    engine.blockChangeTime += frameTime(engine);
}

void subtitleClock(EngineState& engine)
{
    const Settings& settings = engine.context.settings;
    if (!sceneKind(engine.currentScene).showsSubtitle || !settings.stEnabled || settings.stDuration == 0)
        return;
    // Here the time is added before the test, so nextSubtitle runs in the very frame that reaches
    // the duration.
    engine.subtitle.time += frameTime(engine);
    if (engine.subtitle.time >= settings.stDuration)
        nextSubtitle(engine);
}

void turntableClock(EngineState& engine)
{
    if (!sceneKind(engine.currentScene).turns)
        return;
    // 30 degrees a second, so a full turn takes about 12 seconds; a frame of 0.02 seconds adds 0.6
    // degrees.
    engine.spinAngle += frameTime(engine) * 30;
    if (engine.spinAngle > 359)
        engine.spinAngle = 0;
}

void drawFrameRate(const EngineState& engine)
{
    if (!engine.splashFont)
        return;
    const std::u16string text =
        fontTextFromUtf8(std::to_string(engine.context.frameClock->framesPerSecond()) + " fps");
    // Readable at any window size: a line is about a twentieth of the height.
    GlView& view = engine.view;
    // Heights under 120 count as 120, which keeps the scale at 0.25 or more; a height of 960 gives
    // 2.
    const float scale = static_cast<float>(std::max(view.height(), 120)) / 480.0f;
    const float height = engine.splashFont->textHeight(text, scale);
    glLoadIdentity();
    view.begin2d(view.width(), view.height());
    blendOn(view);
    // Needed besides blendOn, which does nothing on a multisampled view.
    glEnable(GL_BLEND);
    glColor3f(0, 0, 0);
    // The black copy goes first, shifted right and down by scale, and becomes the shadow of the
    // yellow text.
    engine.splashFont->drawText(text, false, 8 + scale, view.height() - 8 - height - scale, 0, scale);
    glColor3f(1, 1, 0.4f);
    engine.splashFont->drawText(text, false, 8, view.height() - 8 - height, 0, scale);
    glDisable(GL_BLEND);
    blendOff(view);
    view.end2d();
    // The current colour outlives this function, so white is restored to keep the yellow from
    // tinting later drawing.
    glColor4f(1, 1, 1, 1);
}

// Marks the engine's frame as being drawn until the frame ends, however it ends.
struct FrameDrawingMark {
    explicit FrameDrawingMark(EngineState& engine) : m_engine(engine) { m_engine.drawing = true; }
    ~FrameDrawingMark() { m_engine.drawing = false; }
    // A copy's destructor would lower the flag while the frame is still being drawn.
    FrameDrawingMark(const FrameDrawingMark&) = delete;
    FrameDrawingMark& operator=(const FrameDrawingMark&) = delete;

private:
    EngineState& m_engine;
};
} // namespace

void drawFrame(EngineState& engine, bool showFrameRate)
{
    GlView& view = engine.view;
    if (!view.initialised())
        return;
    // A message box's event loop must not draw a frame over a half-drawn one
    // or one whose start-up is still going on.
    if (engine.drawing || isMessageBoxOpen())
        return;
    // Made after the check above, since its destructor lowers the flag: a nested call that made a
    // mark would end the outer frame's.
    FrameDrawingMark mark(engine);

    randomSwitch(engine);
    // Clearing the colour that an opaque background then covers costs a
    // full-screen pass (four times over with samples) and shows nothing.
    if (backgroundHidesClearColour(engine))
        view.clearDepthOnly();
    else
        view.clear();
    glColor4f(1, 1, 1, 1);
    if (engine.backgroundTexture)
        drawBackground(engine);

    // The clocks run before the scene is drawn, so a change that falls due now can show in this
    // same frame.
    blockChangeClock(engine);
    subtitleClock(engine);
    turntableClock(engine);
    if (engine.context.creatures)
        engine.context.creatures->animateAll(frameTime(engine));

    // Rows without a draw function leave just the background.
    if (const SceneKind& scene = sceneKind(engine.currentScene); scene.draw)
        scene.draw(engine);
    if (showFrameRate)
        drawFrameRate(engine);
    view.swapBuffers();
}

void drawFrame(const EngineRun& run, bool showFrameRate)
{
    if (EngineState* engine = run.engine())
        drawFrame(*engine, showFrameRate);
}

} // namespace lumbra::inline engine
