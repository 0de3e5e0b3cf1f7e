#pragma once

namespace lumbra::inline scene { class FallingBlockPool; }

namespace lumbra::inline engine {

struct EngineState;

// The blocks of the running falling-blocks or blockfield scene; null while
// neither runs. For the preview's tests, which follow the live wake rate.
const FallingBlockPool* runningFallingBlocks(const EngineState& engine);

} // namespace lumbra::inline engine
