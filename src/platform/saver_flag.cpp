/*
 * Holds one process-wide flag, atomic so that threads can share it unlocked.
 */
#include "platform/saver_flag.h"

#include <atomic>

namespace {
std::atomic<bool> ScreensaverRunning{false};
}

void SetScreensaverRunning(bool running) { ScreensaverRunning = running; }
bool IsScreensaverRunning() { return ScreensaverRunning; }
