// The saver with one change for the tests: the frame timer's clock fails on
// its 40th reading, which falls inside a frame once drawing has started.
// LUMBRA_PROBE_FAILURE chooses how: "fatal" (a fatal report, the default)
// or "exception" (an exception nobody handles).
#include "diag/error_log.h"
#include "host/entry.h"
#include "render/soft_timer.h"

#include <QCoreApplication>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace
{
constexpr int FailingReading = 40;

void FailInsideAFrame()
{
    if (!GlobalTimer)
        return;
    const char* kind = std::getenv("LUMBRA_PROBE_FAILURE");
    const bool exception = kind && std::string(kind) == "exception";
    const TTimerClock steady = SteadyTimerClock();
    GlobalTimer->SetClock({[steady, exception, readings = 0]() mutable -> std::int64_t {
                               if (++readings == FailingReading) {
                                   if (exception)
                                       throw std::runtime_error("Forced exception inside a frame");
                                   AddToErrorLog("Forced failure inside a frame", true);
                               }
                               return steady.Now();
                           },
                           steady.Frequency});
}
} // namespace

// Runs when the application object is made: after the frame timer exists,
// before any window.
Q_COREAPP_STARTUP_FUNCTION(FailInsideAFrame)

int main(int argc, char** argv) { return LumbraMain(argc, argv); }
