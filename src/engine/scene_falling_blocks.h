#pragma once

class TFallingBlocks;
struct TEngineState;

// The blocks of the running falling-blocks or blockfield scene; null while
// neither runs. For the preview's tests, which follow the live wake rate.
const TFallingBlocks* RunningFallingBlocks(const TEngineState& engine);
