#include "host/frame_pacer.h"

#include <algorithm>

using namespace std::chrono;

TFramePacer::TFramePacer(microseconds interval)
    : FrameInterval(std::max(interval, microseconds(0))),
      // A quarter second is far beyond any frame the scenes draw, yet short
      // enough that a stop is never shown as one leap of the animation.
      Stall(std::max(4 * FrameInterval, microseconds(milliseconds(250))))
{
}

bool TFramePacer::FrameStarts(Clock::time_point now)
{
    const bool stalled = Started && now - LastStart > Stall;
    if (!Started || stalled)
        Deadline = now;
    Started = true;
    LastStart = now;
    return stalled;
}

microseconds TFramePacer::WaitAfterFrame(Clock::time_point now)
{
    Deadline += FrameInterval;
    // Behind: start again from now rather than drawing the missed frames.
    if (Deadline < now) {
        Deadline = now;
        return microseconds(0);
    }
    return duration_cast<microseconds>(Deadline - now);
}
