#pragma once

class QWindow;

namespace lumbra::inline engine { class EngineRun; }

namespace lumbra::inline host {

// The end of a run in a child of a host's window, however it ends: the
// engine, then the context and the child window we made.
void endRunInChildWindow(EngineRun& run, QWindow*& child);

} // namespace lumbra::inline host
