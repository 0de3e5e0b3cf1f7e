#include "host/frame_pacer.h"

#include <algorithm>

namespace lumbra::inline host {

using namespace std::chrono;

FramePacer::FramePacer(microseconds interval)
    : m_frameInterval(std::max(interval, microseconds(0))),
      // A quarter second is far beyond any frame the scenes draw, yet short
      // enough that a stop is never shown as one leap of the animation.
      m_stall(std::max(4 * m_frameInterval, microseconds(milliseconds(250))))
{
}

bool FramePacer::frameStarts(Clock::time_point now)
{
    const bool stalled = m_started && now - m_lastStart > m_stall;
    if (!m_started || stalled)
        m_deadline = now;
    m_started = true;
    m_lastStart = now;
    return stalled;
}

microseconds FramePacer::waitAfterFrame(Clock::time_point now)
{
    m_deadline += m_frameInterval;
    // Behind: start again from now rather than drawing the missed frames.
    if (m_deadline < now) {
        m_deadline = now;
        return microseconds(0);
    }
    return duration_cast<microseconds>(m_deadline - now);
}

} // namespace lumbra::inline host
