#pragma once
#include <cstdint>
#include <string>

namespace lumbra::inline platform {

// What the error log's system report says about this machine.
struct MachineFacts {
    std::string product;     // PRETTY_NAME of /etc/os-release
    std::string version;     // kernel release
    std::string buildNumber; // kernel version string
    std::string buildLab;    // machine (uname -m)
    std::uint64_t physicalMemoryBytes = 0;
    bool haveCpuInfo = false;
    std::string cpuName, cpuVendor, cpuClock; // from /proc/cpuinfo; CPUClock in whole MHz
};

MachineFacts readMachineFacts();

// A free-running cycle counter: the time-stamp counter on x86, nanoseconds elsewhere.
std::uint64_t readCycleCounter();

// Best effort: raise or restore the calling thread's scheduling priority.
// Returns a token that restoreThreadPriority takes back.
int raiseThreadPriority();
void restoreThreadPriority(int token);

} // namespace lumbra::inline platform
