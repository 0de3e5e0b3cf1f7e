#pragma once
#include <array>
#include <cstdint>
#include <functional>

// A clock the timer reads: a counter that grows by Frequency counts per second.
struct TTimerClock {
    std::function<std::int64_t()> Now;
    std::int64_t Frequency = 1;
};

// std::chrono::steady_clock, counted in nanoseconds.
TTimerClock SteadyTimerClock();

// The frame timer: FrameTime is the seconds between the last two Update
// calls; History counts the frames of the last ten completed tenths of a
// second, newest first, so GetFPS is the frames of the last whole second.
class TSOFT_Timer
{
public:
    // Reads the steady clock. ClampFrameTime starts false.
    TSOFT_Timer();
    // Reads the given clock (tests drive it so frame times are exact).
    explicit TSOFT_Timer(TTimerClock clock);

    // Replaces the clock; the next Update measures from the new clock's "now".
    // A clock without a function or with a frequency below 1 is replaced by the steady clock.
    void SetClock(TTimerClock clock);

    void Update();
    void Reset();
    std::int32_t GetFPS() const;

    std::int64_t Frequency = 1;
    std::int64_t LastCount = 0;
    long double FrameTime = 0;
    long double Accumulator = 0;
    std::int32_t FrameCount = 0;
    std::array<std::int32_t, 10> History{};
    bool ClampFrameTime = false;

private:
    TTimerClock Clock;
    // Accumulator in clock counts times ten: a tenth is complete at Frequency.
    std::int64_t TenthCounts = 0;
};
