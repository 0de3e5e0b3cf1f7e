#pragma once
#include <atomic>
#include <cstdint>

// The music thread's pause between passes. The entry switches it to a plain
// sleep of 1 ms before any run mode starts; until then it busy-waits by
// yielding its time slice until the time has passed.
extern std::atomic<bool> MusicPauseBusyWait;              // built-in value true
extern std::atomic<std::uint16_t> MusicPauseMilliseconds; // built-in value 1

void PauseMusicThread();
