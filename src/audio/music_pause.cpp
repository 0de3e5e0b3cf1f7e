/*
 * Waits out one pause by sleeping or by yielding in a loop; the steady clock keeps system time
 * changes from altering its length.
 */
#include "audio/music_pause.h"

#include <chrono>
#include <thread>

namespace lumbra::inline audio {

void MusicPause::wait() const
{
    const auto length = std::chrono::milliseconds(milliseconds.load());
    if (!busyWait.load()) {
        std::this_thread::sleep_for(length);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < length)
        std::this_thread::yield();
}

} // namespace lumbra::inline audio
