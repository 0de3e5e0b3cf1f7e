/*
 * Checks the waits that keep frames evenly spaced. The tests pass in made-up times instead of
 * sleeping: frameStarts gets the start of a frame and tells whether a stall came before it, then
 * waitAfterFrame gets the time drawing ended and returns how long to wait.
 */
#include "host/frame_pacer.h"

#include <gtest/gtest.h>

using namespace lumbra;

using namespace std::chrono;

namespace {
const FramePacer::Clock::time_point Start{seconds(1000)};

TEST(FramePacerTest, KeepsOneFrameAnIntervalWhateverEachFrameTook)
{
    FramePacer pacer(microseconds(20000));
    auto now = Start;
    for (microseconds drawing : {microseconds(3000), microseconds(12000), microseconds(19000)}) {
        EXPECT_FALSE(pacer.frameStarts(now));
        const microseconds wait = pacer.waitAfterFrame(now + drawing);
        // Drawing and waiting together fill the interval: 3000 drawn leaves 17000 to wait, and
        // 19000 leaves 1000.
        EXPECT_EQ(drawing + wait, microseconds(20000)) << drawing.count();
        now += drawing + wait;
    }
}

TEST(FramePacerTest, AfterFallingBehindItStartsAgainFromNowWithoutABurst)
{
    FramePacer pacer(microseconds(10000));
    pacer.frameStarts(Start);
    // One frame took five intervals: no zero waits follow to draw the missed four.
    EXPECT_EQ(pacer.waitAfterFrame(Start + milliseconds(50)), microseconds(0));
    pacer.frameStarts(Start + milliseconds(50));
    // The schedule restarted at 50 ms, so 2 ms of drawing leaves 8 of the 10.
    EXPECT_EQ(pacer.waitAfterFrame(Start + milliseconds(52)), microseconds(8000));
}

TEST(FramePacerTest, AStopLongerThanTheStallLimitIsReported)
{
    struct Case {
        microseconds Interval;
        microseconds Gap;
        bool Stalled;
    };
    // The limit grows with the interval: at 16.667 ms it lies between 200 and 300 ms, at 100 ms
    // between 390 and 410. An interval of zero still has one.
    for (const Case& c : {Case{microseconds(16667), milliseconds(200), false},
                          Case{microseconds(16667), milliseconds(300), true},
                          Case{microseconds(100000), milliseconds(390), false},
                          Case{microseconds(100000), milliseconds(410), true}, Case{microseconds(0), seconds(10), true}}) {
        FramePacer pacer(c.Interval);
        EXPECT_FALSE(pacer.frameStarts(Start)) << "the first frame has nothing to compare with";
        pacer.waitAfterFrame(Start);
        EXPECT_EQ(pacer.frameStarts(Start + c.Gap), c.Stalled) << c.Interval.count() << " " << c.Gap.count();
        // The next frame is paced from the resumed start, not from before the stop.
        EXPECT_LE(pacer.waitAfterFrame(Start + c.Gap), c.Interval);
    }
}
} // namespace
