#pragma once
#include <chrono>

namespace lumbra::inline host {

// Paces the frames of hack mode: one frame per interval, never a burst of
// frames to catch up after falling behind, and a stall (the process stopped
// with SIGSTOP, a suspended machine) is noticed so the caller can leave
// that time out of the animation.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(std::chrono::microseconds interval);

    // Marks the start of a frame at now; true when the time since the last
    // frame's start is so long that the process must have stood still.
    bool frameStarts(Clock::time_point now);

    // How long to wait after a frame that ended at now before the next one.
    std::chrono::microseconds waitAfterFrame(Clock::time_point now);

    std::chrono::microseconds interval() const { return m_frameInterval; }
    std::chrono::microseconds stallLimit() const { return m_stall; }

private:
    std::chrono::microseconds m_frameInterval;
    std::chrono::microseconds m_stall;
    bool m_started = false;
    Clock::time_point m_lastStart{};
    Clock::time_point m_deadline{};
};

} // namespace lumbra::inline host
