// The saver with one change for the tests: the frame timer's clock fails on
// its 40th reading, which falls inside a frame once drawing has started.
// LUMBRA_PROBE_FAILURE chooses how: "fatal" (a fatal report, the default)
// or "exception" (an exception nobody handles).
#include "diag/error_log.h"
#include "host/entry.h"
#include "render/frame_clock.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace lumbra;

namespace
{
constexpr int FailingReading = 40;

// The steady clock, failing on its FailingReading-th reading. The frame clock
// reads it once when it is made, then at every frame.
TimerSource ClockFailingInsideAFrame()
{
    const char* kind = std::getenv("LUMBRA_PROBE_FAILURE");
    const bool exception = kind && std::string(kind) == "exception";
    const TimerSource steady = steadyTimerClock();
    return {[steady, exception, readings = 0]() mutable -> std::int64_t {
                if (++readings == FailingReading) {
                    if (exception)
                        throw std::runtime_error("Forced exception inside a frame");
                    reportProblem("Forced failure inside a frame", true);
                }
                return steady.now();
            },
            steady.frequency};
}
} // namespace

int main(int argc, char** argv)
{
    return runLumbra(argc, argv, ClockFailingInsideAFrame());
}
