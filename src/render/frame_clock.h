#pragma once
#include <array>
#include <cstdint>
#include <functional>

namespace lumbra::inline render {

// A clock the timer reads: a counter that grows by Frequency counts per second.
struct TimerSource {
    std::function<std::int64_t()> now;
    std::int64_t frequency = 1;
};

// std::chrono::steady_clock, counted in nanoseconds.
TimerSource steadyTimerClock();

// The frame timer: frameTime is the seconds between the last two tick
// calls; history counts the frames of the last ten completed tenths of a
// second, newest first, so framesPerSecond() is the frames of the last whole second.
class FrameClock
{
public:
    // Reads the steady clock. clampFrameTime starts false.
    FrameClock();
    // Reads the given clock (tests drive it so frame times are exact).
    explicit FrameClock(TimerSource clock);

    // Replaces the clock; the next tick measures from the new clock's "now".
    // A clock without a function or with a frequency below 1 is replaced by the steady clock.
    void setClock(TimerSource clock);

    void tick();
    void reset();
    std::int32_t framesPerSecond() const;

    std::int64_t frequency = 1;
    std::int64_t lastCount = 0;
    long double frameTime = 0;
    long double accumulator = 0;
    std::int32_t frameCount = 0;
    std::array<std::int32_t, 10> history{};
    bool clampFrameTime = false;

private:
    TimerSource m_clock;
    // Accumulator in clock counts times ten: a tenth is complete at Frequency.
    std::int64_t m_tenthCounts = 0;
};

} // namespace lumbra::inline render
