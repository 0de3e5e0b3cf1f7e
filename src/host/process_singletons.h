#pragma once

// The process-wide singletons, created in one place in their fixed order
// (texture registry, frame timer, creature registry, settings record with
// its subtitles, music thread) and freed in reverse order by the entry, on
// every way out of it: a fatal error unwinds to the entry first.
void CreateProcessSingletons();
void FreeProcessSingletons();
