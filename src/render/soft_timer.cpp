#include "render/soft_timer.h"

#include <chrono>
#include <utility>

TTimerClock SteadyTimerClock()
{
    TTimerClock clock;
    clock.Now = [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
    };
    clock.Frequency = 1000000000;
    return clock;
}

TSOFT_Timer::TSOFT_Timer() : TSOFT_Timer(SteadyTimerClock()) {}

TSOFT_Timer::TSOFT_Timer(TTimerClock clock)
{
    SetClock(std::move(clock));
    Reset();
    ClampFrameTime = false;
}

void TSOFT_Timer::SetClock(TTimerClock clock)
{
    // A clock without a function or with a frequency below 1 would divide by
    // zero or call nothing; the steady clock stands in.
    if (!clock.Now || clock.Frequency < 1)
        clock = SteadyTimerClock();
    Clock = std::move(clock);
    Frequency = Clock.Frequency;
    LastCount = Clock.Now();
    TenthCounts = 0;
    Accumulator = 0;
}

void TSOFT_Timer::Update()
{
    const std::int64_t now = Clock.Now();
    // A clock that went backwards gives an empty frame, not a negative one.
    std::int64_t counts = now > LastCount ? now - LastCount : 0;
    LastCount = now;
    if (ClampFrameTime && counts > Frequency)
        counts = Frequency;
    FrameTime = static_cast<long double>(counts) / static_cast<long double>(Frequency);
    ++FrameCount;
    // The tenths are booked in whole clock counts (times ten), so a steady
    // frame rate fills every slot alike instead of drifting with rounding.
    TenthCounts += counts * 10;
    std::size_t shifted = 0;
    while (TenthCounts >= Frequency) {
        if (shifted > History.size()) {
            // Every slot holds 0 by now; only the remainder is left to keep.
            TenthCounts %= Frequency;
            break;
        }
        TenthCounts -= Frequency;
        for (std::size_t k = History.size() - 1; k > 0; --k)
            History[k] = History[k - 1];
        History[0] = FrameCount;
        FrameCount = 0;
        ++shifted;
    }
    Accumulator = static_cast<long double>(TenthCounts) / (10.0L * static_cast<long double>(Frequency));
}

void TSOFT_Timer::Reset()
{
    FrameCount = 0;
    Accumulator = 0;
    TenthCounts = 0;
    History.fill(0);
}

std::int32_t TSOFT_Timer::GetFPS() const
{
    std::int32_t sum = 0;
    for (std::int32_t n : History)
        sum += n;
    return sum;
}
