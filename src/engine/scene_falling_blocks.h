#pragma once

class FallingBlockPool;
struct EngineState;

// The blocks of the running falling-blocks or blockfield scene; null while
// neither runs. For the preview's tests, which follow the live wake rate.
const FallingBlockPool* runningFallingBlocks(const EngineState& engine);
