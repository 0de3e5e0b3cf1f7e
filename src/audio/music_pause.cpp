#include "audio/music_pause.h"

#include <chrono>
#include <thread>

std::atomic<bool> MusicPauseBusyWait{true};
std::atomic<std::uint16_t> MusicPauseMilliseconds{1};

void PauseMusicThread()
{
    const auto length = std::chrono::milliseconds(MusicPauseMilliseconds.load());
    if (!MusicPauseBusyWait.load()) {
        std::this_thread::sleep_for(length);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < length)
        std::this_thread::yield();
}
