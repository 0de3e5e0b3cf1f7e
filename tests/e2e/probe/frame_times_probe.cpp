// The saver with one change for the tests: every reading of the frame timer's
// clock is also written, in microseconds of the steady clock, as a line of
// the file LUMBRA_PROBE_FRAME_TIMES names, so that a test sees when each
// frame started.
#include "host/entry.h"
#include "render/frame_clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace lumbra;

namespace
{
TimerSource ClockWritingEachReading()
{
    const char* path = std::getenv("LUMBRA_PROBE_FRAME_TIMES");
    std::shared_ptr<std::FILE> file(path ? std::fopen(path, "w") : nullptr, [](std::FILE* f) {
        if (f)
            std::fclose(f);
    });
    const TimerSource steady = steadyTimerClock();
    return {[steady, file]() -> std::int64_t {
                if (file) {
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    std::fprintf(file.get(), "%lld\n", static_cast<long long>(
                                     std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                    std::fflush(file.get());
                }
                return steady.now();
            },
            steady.frequency};
}
} // namespace

int main(int argc, char** argv)
{
    return runLumbra(argc, argv, ClockWritingEachReading());
}
