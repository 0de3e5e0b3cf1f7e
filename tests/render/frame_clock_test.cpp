/*
 * Steps a FrameClock by hand through DrivenClock and checks the frame time and the frame counts it
 * keeps. Each tick turns the counts since the previous one into seconds, and finished tenths go
 * into a ten-slot history whose sum is the frame rate. At the default 600 counts per second a
 * tenth is 60 counts, which the step sizes below are built on. The last tests cover reset, a clock
 * that runs backwards, unusable clocks and a change of clock.
 */
#include "render/frame_clock.h"

#include <gtest/gtest.h>

#include <array>

#include "render_test_support.h"

using namespace lumbra;

namespace
{

using History = std::array<std::int32_t, 10>;

TEST(FrameClock, FirstUpdateMeasuresFromCreation)
{
    DrivenClock clock; // 600 counts per second
    *clock.Count = 1000;
    FrameClock timer(clock.Clock());
    EXPECT_FALSE(timer.clampFrameTime);
    EXPECT_EQ(timer.frequency, 600);
    EXPECT_EQ(timer.frameTime, 0);
    clock.Advance(30);
    timer.tick();
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.frameTime), 0.05);
    EXPECT_EQ(timer.lastCount, 1030);
    EXPECT_EQ(timer.frameCount, 1);
    clock.Advance(12);
    timer.tick();
    // 12 / 600, measured from the previous tick; from creation it would be 42 / 600 = 0.07.
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.frameTime), 0.02);
}

TEST(FrameClock, SteadySixtyFramesASecondSettlesAtSixty)
{
    DrivenClock clock;
    FrameClock timer(clock.Clock());
    for (int frame = 0; frame < 600; ++frame) {
        clock.Advance(10); // 1/60 s
        timer.tick();
        // Ten slots of six frames take 60 ticks to fill; before that the sum is still growing.
        if (frame >= 60) {
            ASSERT_EQ(timer.framesPerSecond(), 60) << "frame " << frame;
        }
    }
    for (std::int32_t slot : timer.history)
        EXPECT_EQ(slot, 6);
}

TEST(FrameClock, SteadyRateWithAnInexactFrequencyStaysSteady)
{
    // 1/60 s is no whole number of nanoseconds; slots must still hold 6 each
    // (never 5 or 7) once the rounding of a frame evens out within a tenth.
    DrivenClock clock;
    clock.Frequency = 1000000000;
    FrameClock timer(clock.Clock());
    std::int64_t nanos = 0;
    for (int frame = 1; frame <= 1200; ++frame) {
        const std::int64_t next = static_cast<std::int64_t>(frame) * 1000000000 / 60;
        // Advancing by the difference of rounded totals keeps the error from adding up: the steps
        // run 16666666, 16666667, 16666667, and six frames make exactly a tenth.
        clock.Advance(next - nanos);
        nanos = next;
        timer.tick();
    }
    EXPECT_EQ(timer.framesPerSecond(), 60);
}

TEST(FrameClock, LongPausesBookSeveralTenthsAtOnce)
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
        DrivenClock clock;
        FrameClock timer(clock.Clock());
        timer.clampFrameTime = c.Clamp;
        for (int i = 0; i < 3; ++i) {
            clock.Advance(6); // 0.01 s
            timer.tick();
        }
        // With the 0.03 s already gathered, the clamped case holds 1.03 s and books ten slots; the
        // unclamped one holds 5.03 s and books fifty. Both leave 0.03 s over.
        clock.Advance(5 * 600);
        timer.tick();
        EXPECT_DOUBLE_EQ(static_cast<double>(timer.frameTime), c.ExpectedFrameTime) << c.Clamp;
        EXPECT_EQ(timer.history, c.ExpectedHistory) << c.Clamp;
        EXPECT_EQ(timer.frameCount, 0);
        EXPECT_NEAR(static_cast<double>(timer.accumulator), 0.03, 1e-12) << c.Clamp;
        EXPECT_EQ(timer.framesPerSecond(), c.Clamp ? 4 : 0);
    }
}

TEST(FrameClock, HistoryIsNewestFirst)
{
    DrivenClock clock;
    FrameClock timer(clock.Clock());
    // Tenth one: 2 frames; tenth two: 5 frames; tenth three: 1 frame.
    for (int frames : {2, 5, 1}) {
        for (int i = 0; i < frames; ++i) {
            // The last frame of each tenth takes what is left of its 60 counts: for five frames,
            // four of 6 and one of 36.
            clock.Advance(i + 1 == frames ? 60 - 6 * (frames - 1) : 6);
            timer.tick();
        }
    }
    EXPECT_EQ(timer.history, (History{1, 5, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(timer.framesPerSecond(), 8);
}

TEST(FrameClock, ResetEmptiesTheCounts)
{
    DrivenClock clock;
    FrameClock timer(clock.Clock());
    // 140 counts finish two tenths and leave two frames and 20 counts pending, so reset has
    // something to drop in every field.
    for (int i = 0; i < 20; ++i) {
        clock.Advance(7);
        timer.tick();
    }
    ASSERT_GT(timer.framesPerSecond(), 0);
    timer.reset();
    EXPECT_EQ(timer.history, History{});
    EXPECT_EQ(timer.frameCount, 0);
    EXPECT_EQ(timer.accumulator, 0);
    EXPECT_EQ(timer.framesPerSecond(), 0);
    // A tenth after Reset counts from zero.
    clock.Advance(60);
    timer.tick();
    // Had the two pending frames survived the reset, this slot would hold 3.
    EXPECT_EQ(timer.history[0], 1);
}

TEST(FrameClock, AClockGoingBackwardsGivesAnEmptyFrame)
{
    DrivenClock clock;
    *clock.Count = 500;
    FrameClock timer(clock.Clock());
    *clock.Count = 100;
    timer.tick();
    EXPECT_EQ(timer.frameTime, 0);
    // The backward step must still have moved the last count to 100; measured from 500, this tick
    // would give no time either.
    clock.Advance(60);
    timer.tick();
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.frameTime), 0.1);
}

TEST(FrameClock, ABrokenClockFallsBackToTheSteadyClock)
{
    // One source has no function to call, the other a frequency of zero, which cannot divide.
    for (const TimerSource& broken :
         {TimerSource{nullptr, 600}, TimerSource{[] { return std::int64_t{5}; }, 0}}) {
        FrameClock timer(broken);
        EXPECT_EQ(timer.frequency, 1000000000);
        timer.tick();
        EXPECT_GE(timer.frameTime, 0);
    }
}

TEST(FrameClock, SetClockMeasuresFromTheNewClock)
{
    DrivenClock first;
    FrameClock timer(first.Clock());
    DrivenClock second;
    second.Frequency = 1000;
    *second.Count = 123456;
    // The new clock's present count becomes the start; keeping the old count of 0 would make the
    // next frame 123.706 s long.
    timer.setClock(second.Clock());
    second.Advance(250);
    timer.tick();
    EXPECT_DOUBLE_EQ(static_cast<double>(timer.frameTime), 0.25);
}

} // namespace
