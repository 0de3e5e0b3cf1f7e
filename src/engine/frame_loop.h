#pragma once

struct TEngineState;

// Draws one frame: the random scene switch, the clocks, the background, the
// current scene and its subtitle, then presents it. Does nothing while a
// message box is open or a frame is already being drawn.
void DrawFrame(TEngineState& engine);
// The same for the running engine; nothing when the engine is not running.
void DrawFrame();

// When true, every frame shows its frame rate in the upper left corner
// (hack mode's --fps).
extern bool ShowFrameRate;
