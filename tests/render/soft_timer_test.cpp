/*
 * Drives the frame timer with a clock that moves by hand, so that frame times and rates come out
 * as exact numbers. An update turns the counts since the last one into FrameTime and adds them to
 * Accumulator; each full tenth of a second then moves FrameCount into the front of the ten-slot
 * History, whose sum is the frame rate. The later tests cover the clock itself: running backwards,
 * unusable, or swapped.
 */
#include "render/soft_timer.h"

#include <gtest/gtest.h>

#include <array>

#include "render_test_support.h"

namespace
{

using History = std::array<std::int32_t, 10>;

// The count at creation, 1000, is the base, so the first frame is 30 / 600 = 0.05 s and not 1030 /
// 600. The update then moves the base to 1030, which makes the second frame 12 / 600 = 0.02 s.
TEST(SoftTimer, FirstUpdateMeasuresFromCreation)
{
    TDrivenClock clock; // 600 counts per second
    *clock.Count = 1000;
    TSOFT_Timer timer(clock.Clock());
    EXPECT_FALSE(timer.ClampFrameTime);
    EXPECT_EQ(timer.Frequency, 600);
    EXPECT_EQ(timer.FrameTime, 0);
    clock.Advance(30);
    timer.Update();
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.FrameTime), 0.05);
    EXPECT_EQ(timer.LastCount, 1030);
    EXPECT_EQ(timer.FrameCount, 1);
    clock.Advance(12);
    timer.Update();
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.FrameTime), 0.02);
}

TEST(SoftTimer, SteadySixtyFramesASecondSettlesAtSixty)
{
    TDrivenClock clock;
    TSOFT_Timer timer(clock.Clock());
    for (int frame = 0; frame < 600; ++frame) {
        clock.Advance(10); // 1/60 s
        timer.Update();
        // Sixty frames of 10 counts fill ten tenths with 6 each; before that the sum is still
        // climbing.
        if (frame >= 60) {
            ASSERT_EQ(timer.GetFPS(), 60) << "frame " << frame;
        }
    }
    for (std::int32_t slot : timer.History)
        EXPECT_EQ(slot, 6);
}

TEST(SoftTimer, SteadyRateWithAnInexactFrequencyStaysSteady)
{
    // 1/60 s is no whole number of nanoseconds; slots must still hold 6 each
    // (never 5 or 7) once the rounding of a frame evens out within a tenth.
    TDrivenClock clock;
    clock.Frequency = 1000000000;
    TSOFT_Timer timer(clock.Clock());
    std::int64_t nanos = 0;
    for (int frame = 1; frame <= 1200; ++frame) {
        // Derived from the frame number rather than by adding a rounded step, so the error never
        // builds up: 16666666, 33333333, then exactly 50000000.
        const std::int64_t next = static_cast<std::int64_t>(frame) * 1000000000 / 60;
        clock.Advance(next - nanos);
        nanos = next;
        timer.Update();
    }
    EXPECT_EQ(timer.GetFPS(), 60);
}

TEST(SoftTimer, LongPausesBookSeveralTenthsAtOnce)
{
    const struct {
        bool Clamp;
        double ExpectedFrameTime;
        History ExpectedHistory;
    } cases[] = {
        // Clamped: one second books ten slots, the first with the frames of the
        // interrupted tenth (three before, this one included).
        {true, 1.0, History{0, 0, 0, 0, 0, 0, 0, 0, 0, 4}},
        // Unclamped: five seconds push every counted frame out.
        {false, 5.0, History{}},
    };
    for (const auto& c : cases) {
        TDrivenClock clock;
        TSOFT_Timer timer(clock.Clock());
        timer.ClampFrameTime = c.Clamp;
        for (int i = 0; i < 3; ++i) {
            clock.Advance(6); // 0.01 s
            timer.Update();
        }
        // Three frames have left 0.03 s in the accumulator. Clamped, 1.0 is added and ten tenths
        // are booked: the 4 goes in first and nine empty slots push it to the end. Unclamped,
        // fifty are booked and the 4 falls out. Either way 0.03 s remains.
        clock.Advance(5 * 600);
        timer.Update();
        EXPECT_DOUBLE_EQ(static_cast<double>(timer.FrameTime), c.ExpectedFrameTime) << c.Clamp;
        EXPECT_EQ(timer.History, c.ExpectedHistory) << c.Clamp;
        EXPECT_EQ(timer.FrameCount, 0);
        EXPECT_NEAR(static_cast<double>(timer.Accumulator), 0.03, 1e-12) << c.Clamp;
        EXPECT_EQ(timer.GetFPS(), c.Clamp ? 4 : 0);
    }
}

TEST(SoftTimer, HistoryIsNewestFirst)
{
    TDrivenClock clock;
    TSOFT_Timer timer(clock.Clock());
    // Tenth one: 2 frames; tenth two: 5 frames; tenth three: 1 frame.
    for (int frames : {2, 5, 1}) {
        for (int i = 0; i < frames; ++i) {
            // The last frame fills up the tenth: of five frames, four take 6 counts and the fifth
            // 60 - 24 = 36.
            clock.Advance(i + 1 == frames ? 60 - 6 * (frames - 1) : 6);
            timer.Update();
        }
    }
    EXPECT_EQ(timer.History, (History{1, 5, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(timer.GetFPS(), 8);
}

TEST(SoftTimer, ResetEmptiesTheCounts)
{
    TDrivenClock clock;
    TSOFT_Timer timer(clock.Clock());
    // 20 frames of 7 counts make 140, two full tenths and 20 counts over, so both History and
    // Accumulator hold something for Reset to empty.
    for (int i = 0; i < 20; ++i) {
        clock.Advance(7);
        timer.Update();
    }
    ASSERT_GT(timer.GetFPS(), 0);
    timer.Reset();
    EXPECT_EQ(timer.History, History{});
    EXPECT_EQ(timer.FrameCount, 0);
    EXPECT_EQ(timer.Accumulator, 0);
    EXPECT_EQ(timer.GetFPS(), 0);
    // A tenth after Reset counts from zero.
    clock.Advance(60);
    timer.Update();
    EXPECT_EQ(timer.History[0], 1);
}

TEST(SoftTimer, AClockGoingBackwardsGivesAnEmptyFrame)
{
    TDrivenClock clock;
    *clock.Count = 500;
    TSOFT_Timer timer(clock.Clock());
    *clock.Count = 100;
    // The step of -400 counts becomes 0, yet the base must still move to 100. If it stayed at 500,
    // the next reading of 160 would also lie behind it and time would stand still.
    timer.Update();
    EXPECT_EQ(timer.FrameTime, 0);
    clock.Advance(60);
    timer.Update();
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.FrameTime), 0.1);
}

TEST(SoftTimer, ABrokenClockFallsBackToTheSteadyClock)
{
    // A missing function and a frequency of 0 are each enough to replace the whole clock,
    // frequency included. The replacement runs in real time, so the frame time has no exact value
    // to compare.
    for (const TTimerClock& broken :
         {TTimerClock{nullptr, 600}, TTimerClock{[] { return std::int64_t{5}; }, 0}}) {
        TSOFT_Timer timer(broken);
        EXPECT_EQ(timer.Frequency, 1000000000);
        timer.Update();
        EXPECT_GE(timer.FrameTime, 0);
    }
}

TEST(SoftTimer, SetClockMeasuresFromTheNewClock)
{
    TDrivenClock first;
    TSOFT_Timer timer(first.Clock());
    TDrivenClock second;
    second.Frequency = 1000;
    *second.Count = 123456;
    // The new clock's count of 123456 becomes the base at this call, so the next frame is 250 /
    // 1000 s and not the jump between two unrelated clocks.
    timer.SetClock(second.Clock());
    second.Advance(250);
    timer.Update();
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.FrameTime), 0.25);
}

} // namespace
