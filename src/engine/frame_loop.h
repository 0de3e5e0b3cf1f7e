#pragma once

namespace lumbra::inline engine {

class EngineRun;
struct EngineState;

// Draws one frame: the random scene switch, the clocks, the background, the
// current scene and its subtitle, then presents it. Does nothing while a
// message box is open or a frame is already being drawn.
// showFrameRate: the frame rate shows in the upper left corner (hack mode's --fps).
void drawFrame(EngineState& engine, bool showFrameRate = false);
// The same for the engine of run; nothing when it is not running.
void drawFrame(const EngineRun& run, bool showFrameRate = false);

} // namespace lumbra::inline engine
