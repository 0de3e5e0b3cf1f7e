#pragma once

namespace lumbra::inline platform {

// Names the calling thread, so ps -L, top and profilers show what it is.
// Names longer than the system allows (15 bytes here) are cut. Best effort.
void nameCurrentThread(const char* name);

} // namespace lumbra::inline platform
