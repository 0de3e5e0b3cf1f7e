#pragma once

// Draws one frame: the random scene switch, the clocks, the background, the
// current scene and its subtitle, then presents it.
void DrawFrame();

// When true, every frame shows its frame rate in the upper left corner
// (hack mode's --fps).
extern bool ShowFrameRate;
