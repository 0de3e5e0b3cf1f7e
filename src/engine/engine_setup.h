#pragma once
#include <cstdint>

#include "render/ogl_helper.h"

class AppContext;
class QWindow;
struct TEngineState;

// Starts the engine with the process's services in context, in window
// (client size width × height): mounts the game's files, makes the OpenGL context, the font, the atlas, the
// block set, the creatures and the first scene. runMode: 0 configuration preview, 1 host preview, 2 show. A
// full start-up also loads the checked lists and starts the music; a partial one (configuration dialog) finds
// them ready. The view has the samples of the Samples setting, by default those that fit the renderer. An
// engine still running from an earlier start is shut down first, keeping the lists. With a presenter the
// view draws off the window and hands each frame to it (a window another program may destroy).
void SSSetup(AppContext& context, QWindow* window, std::int32_t width, std::int32_t height,
             std::uint8_t runMode, bool fullStartup, FramePresenter presenter = {});

// Frees what SSSetup made, except the OpenGL helper. freeLists also frees
// the checked lists; without it the music is stopped and emptied instead.
// Nothing happens when the engine is not running.
void EngineShutdown(bool freeLists);

// The end of an engine run, however it ends: the running engine is shut down
// with its context current, what is left of the creatures and textures goes
// while the context exists, then the view (the OpenGL helper and its context)
// that SSSetup made. The window it drew on stays. Safe to call again.
void EndEngineRun(bool freeLists);

// Frees the view that SSSetup made; OGLHelper is null afterwards when it
// pointed at it.
void FreeView();

// The state of the running engine; null before SSSetup and after EngineShutdown.
TEngineState* RunningEngine();
