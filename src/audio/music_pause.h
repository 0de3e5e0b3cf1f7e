#pragma once
#include <atomic>
#include <cstdint>

namespace lumbra::inline audio {

// The music thread's pause between passes. It starts as a busy wait of 1 ms,
// yielding the time slice until the time has passed; the entry switches it
// to a plain sleep before any run mode starts. The music thread reads it
// while the main thread may set it, hence the atomics.
struct MusicPause {
    std::atomic<bool> busyWait{true};
    std::atomic<std::uint16_t> milliseconds{1};

    // One pause of the current length, in the current way.
    void wait() const;
};

} // namespace lumbra::inline audio
