#include "host/frame_pacer.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {
const TFramePacer::Clock::time_point Start{seconds(1000)};

TEST(FramePacerTest, KeepsOneFrameAnIntervalWhateverEachFrameTook)
{
    TFramePacer pacer(microseconds(20000));
    auto now = Start;
    for (microseconds drawing : {microseconds(3000), microseconds(12000), microseconds(19000)}) {
        EXPECT_FALSE(pacer.FrameStarts(now));
        const microseconds wait = pacer.WaitAfterFrame(now + drawing);
        EXPECT_EQ(drawing + wait, microseconds(20000)) << drawing.count();
        now += drawing + wait;
    }
}

TEST(FramePacerTest, AfterFallingBehindItStartsAgainFromNowWithoutABurst)
{
    TFramePacer pacer(microseconds(10000));
    pacer.FrameStarts(Start);
    // One frame took five intervals: no zero waits follow to draw the missed four.
    EXPECT_EQ(pacer.WaitAfterFrame(Start + milliseconds(50)), microseconds(0));
    pacer.FrameStarts(Start + milliseconds(50));
    EXPECT_EQ(pacer.WaitAfterFrame(Start + milliseconds(52)), microseconds(8000));
}

TEST(FramePacerTest, AStopLongerThanTheStallLimitIsReported)
{
    struct Case {
        microseconds Interval;
        microseconds Gap;
        bool Stalled;
    };
    for (const Case& c : {Case{microseconds(16667), milliseconds(200), false},
                          Case{microseconds(16667), milliseconds(300), true},
                          Case{microseconds(100000), milliseconds(390), false},
                          Case{microseconds(100000), milliseconds(410), true}, Case{microseconds(0), seconds(10), true}}) {
        TFramePacer pacer(c.Interval);
        EXPECT_FALSE(pacer.FrameStarts(Start)) << "the first frame has nothing to compare with";
        pacer.WaitAfterFrame(Start);
        EXPECT_EQ(pacer.FrameStarts(Start + c.Gap), c.Stalled) << c.Interval.count() << " " << c.Gap.count();
        // The next frame is paced from the resumed start, not from before the stop.
        EXPECT_LE(pacer.WaitAfterFrame(Start + c.Gap), c.Interval);
    }
}
} // namespace
