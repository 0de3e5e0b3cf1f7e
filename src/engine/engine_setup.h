#pragma once
#include <cstdint>
#include <memory>

#include "render/gl_view.h"

class QWindow;

namespace lumbra::inline engine {

class AppContext;
struct EngineState;

// One run of the engine in one window: the view (the OpenGL helper and its
// context) and the engine's state, which draws with it. The run mode that
// draws owns it, declared after the window it draws on, so that however the
// run mode ends the run ends first (endEngineRun) and the window goes last.
// startEngine starts it, again after an end as often as needed.
class EngineRun
{
public:
    // freeListsAtEnd: what endEngineRun is given when the run ends with this object.
    EngineRun(AppContext& context, bool freeListsAtEnd);
    ~EngineRun();
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    // The process's services the run starts with, the settings among them.
    AppContext& context() const { return m_context; }
    // The running engine's state; null before startEngine and after stopEngine.
    EngineState* engine() const { return m_engine.get(); }
    // The view of the last start-up; null before startEngine and after endEngineRun.
    GlView* view() const { return m_view.get(); }

private:
    friend void startEngine(EngineRun&, QWindow*, std::int32_t, std::int32_t, std::uint8_t, bool, FramePresenter,
                            NativeGlSurface*);
    friend void stopEngine(EngineRun&, bool);
    friend void endEngineRun(EngineRun&, bool);

    AppContext& m_context;
    bool m_freeListsAtEnd;
    // Outlives the engine's state, so that the engine is shut down with its context current.
    std::unique_ptr<GlView> m_view;
    std::unique_ptr<EngineState> m_engine;
};

// Starts the engine of run with the process's services of its context, in window
// (client size width × height): mounts the game's files, makes the OpenGL context, the font, the atlas, the
// block set, the creatures and the first scene. runMode: 0 configuration preview, 1 host preview, 2 show. A
// full start-up also loads the checked lists and starts the music; a partial one (configuration dialog) finds
// them ready. The view has the samples of the Samples setting, by default those that fit the renderer. An
// engine still running from an earlier start is shut down first, keeping the lists. With a presenter the
// view draws off the window and hands each frame to it (a window another program may destroy). With a native
// surface the view draws on that target of the window system's own, and window is null.
void startEngine(EngineRun& run, QWindow* window, std::int32_t width, std::int32_t height, std::uint8_t runMode,
             bool fullStartup, FramePresenter presenter = {}, NativeGlSurface* nativeSurface = nullptr);

// Frees what startEngine made, except the view. freeLists also frees
// the checked lists; without it the music is stopped and emptied instead.
// Nothing happens when the engine is not running.
void stopEngine(EngineRun& run, bool freeLists);

// The end of an engine run, however it ends: the running engine is shut down
// with its context current, what is left of the creatures and textures goes
// while the context exists, then the view (the OpenGL helper and its context)
// that startEngine made. The window it drew on stays. Safe to call again.
void endEngineRun(EngineRun& run, bool freeLists);

} // namespace lumbra::inline engine
