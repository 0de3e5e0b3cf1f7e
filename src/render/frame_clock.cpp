#include "render/frame_clock.h"

#include <chrono>
#include <utility>

namespace lumbra::inline render {

TimerSource steadyTimerClock()
{
    TimerSource clock;
    clock.now = [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    };
    clock.frequency = 1000000000;
    return clock;
}

FrameClock::FrameClock() : FrameClock(steadyTimerClock()) {}

FrameClock::FrameClock(TimerSource clock)
{
    setClock(std::move(clock));
    reset();
    clampFrameTime = false;
}

void FrameClock::setClock(TimerSource clock)
{
    // A clock without a function or with a frequency below 1 would divide by
    // zero or call nothing; the steady clock stands in.
    if (!clock.now || clock.frequency < 1)
        clock = steadyTimerClock();
    m_clock = std::move(clock);
    frequency = m_clock.frequency;
    lastCount = m_clock.now();
    m_tenthCounts = 0;
    accumulator = 0;
}

void FrameClock::tick()
{
    const std::int64_t now = m_clock.now();
    // A clock that went backwards gives an empty frame, not a negative one.
    std::int64_t counts = now > lastCount ? now - lastCount : 0;
    lastCount = now;
    if (clampFrameTime && counts > frequency)
        counts = frequency;
    frameTime = static_cast<long double>(counts) / static_cast<long double>(frequency);
    ++frameCount;
    // The tenths are booked in whole clock counts (times ten), so a steady
    // frame rate fills every slot alike instead of drifting with rounding.
    m_tenthCounts += counts * 10;
    std::size_t shifted = 0;
    while (m_tenthCounts >= frequency) {
        if (shifted > history.size()) {
            // Every slot holds 0 by now; only the remainder is left to keep.
            m_tenthCounts %= frequency;
            break;
        }
        m_tenthCounts -= frequency;
        for (std::size_t k = history.size() - 1; k > 0; --k)
            history[k] = history[k - 1];
        history[0] = frameCount;
        frameCount = 0;
        ++shifted;
    }
    accumulator = static_cast<long double>(m_tenthCounts) / (10.0L * static_cast<long double>(frequency));
}

void FrameClock::reset()
{
    frameCount = 0;
    accumulator = 0;
    m_tenthCounts = 0;
    history.fill(0);
}

std::int32_t FrameClock::framesPerSecond() const
{
    std::int32_t sum = 0;
    for (std::int32_t n : history)
        sum += n;
    return sum;
}

} // namespace lumbra::inline render
