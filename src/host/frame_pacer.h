#pragma once
#include <chrono>

// Paces the frames of hack mode: one frame per interval, never a burst of
// frames to catch up after falling behind, and a stall (the process stopped
// with SIGSTOP, a suspended machine) is noticed so the caller can leave
// that time out of the animation.
class TFramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit TFramePacer(std::chrono::microseconds interval);

    // Marks the start of a frame at now; true when the time since the last
    // frame's start is so long that the process must have stood still.
    bool FrameStarts(Clock::time_point now);

    // How long to wait after a frame that ended at now before the next one.
    std::chrono::microseconds WaitAfterFrame(Clock::time_point now);

    std::chrono::microseconds Interval() const { return FrameInterval; }
    std::chrono::microseconds StallLimit() const { return Stall; }

private:
    std::chrono::microseconds FrameInterval;
    std::chrono::microseconds Stall;
    bool Started = false;
    Clock::time_point LastStart{};
    Clock::time_point Deadline{};
};
