#pragma once

// Draws one frame: the random scene switch, the clocks, the background, the
// current scene and its subtitle, then presents it.
void DrawFrame();
