#pragma once

#include "render/frame_clock.h"

namespace lumbra::inline host {

// The executable's entry: creates the process-wide services, reads the
// command line and runs exactly one mode. Returns the process exit code.
// frameClock: what the frame clock reads; none: the steady clock (a test
// program hands in a clock of its own).
int runLumbra(int argc, char** argv, const TimerSource& frameClock = {});

} // namespace lumbra::inline host
