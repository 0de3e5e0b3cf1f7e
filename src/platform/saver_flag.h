#pragma once

// The "screensaver is running" flag. On this platform it is seen by this
// process only; the host sets it exactly while the saver draws.
void SetScreensaverRunning(bool running);
bool IsScreensaverRunning();
