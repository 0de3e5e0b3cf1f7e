#pragma once
#include <cstdint>

class TLumbraApplication;

// The three run modes of the entry. Each returns when its mode has ended.

// Show mode: the full-screen saver window until it is dismissed.
void RunShowMode(TLumbraApplication& application);
// Configuration mode: the settings dialog until it is closed.
void RunConfigMode(TLumbraApplication& application);
// Preview mode: draws into a child of the host's window while it is visible.
// Without a usable host window it ends at once.
void RunPreviewMode(TLumbraApplication& application, std::int64_t hostWindow);
