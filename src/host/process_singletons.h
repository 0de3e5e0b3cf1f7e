#pragma once

// The process-wide singletons, created in one place in their fixed order
// (texture registry, frame timer, creature registry, settings record with
// its subtitles, music thread) and freed in reverse order when the process
// ends, by a normal return as well as by the error log's fatal exit.
void CreateProcessSingletons();
void FreeProcessSingletons();
