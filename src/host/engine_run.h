#pragma once

class EngineRun;
class QWindow;

// The end of a run in a child of a host's window, however it ends: the
// engine, then the context and the child window we made.
void endRunInChildWindow(EngineRun& run, QWindow*& child);
