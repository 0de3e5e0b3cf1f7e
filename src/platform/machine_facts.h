#pragma once
#include <cstdint>
#include <string>

// What the error log's system report says about this machine.
struct TMachineFacts {
    std::string Product;     // PRETTY_NAME of /etc/os-release
    std::string Version;     // kernel release
    std::string BuildNumber; // kernel version string
    std::string BuildLab;    // machine (uname -m)
    std::uint64_t PhysicalMemoryBytes = 0;
    bool HaveCPUInfo = false;
    std::string CPUName, CPUVendor, CPUClock; // from /proc/cpuinfo; CPUClock in whole MHz
};

TMachineFacts ReadMachineFacts();

// A free-running cycle counter: the time-stamp counter on x86, nanoseconds elsewhere.
std::uint64_t ReadCycleCounter();

// Best effort: raise or restore the calling thread's scheduling priority.
// Returns a token that RestoreThreadPriority takes back.
int RaiseThreadPriority();
void RestoreThreadPriority(int token);
