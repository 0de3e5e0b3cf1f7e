#include "platform/machine_facts.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {
std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string OsPrettyName()
{
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

void ReadCpuInfo(TMachineFacts& facts)
{
    std::ifstream file("/proc/cpuinfo");
    if (!file)
        return;
    std::string line;
    bool haveName = false, haveVendor = false, haveClock = false;
    while (std::getline(file, line)) {
        auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        if (key == "model name" && !haveName) {
            facts.CPUName = value;
            haveName = true;
        } else if (key == "vendor_id" && !haveVendor) {
            facts.CPUVendor = value;
            haveVendor = true;
        } else if (key == "cpu MHz" && !haveClock) {
            try {
                facts.CPUClock = std::to_string(std::lround(std::stod(value)));
                haveClock = true;
            } catch (...) {
            }
        }
    }
    facts.HaveCPUInfo = haveName || haveVendor || haveClock;
    if (facts.HaveCPUInfo) {
        if (!haveName)
            facts.CPUName = "Unknown";
        if (!haveVendor)
            facts.CPUVendor = "Unknown";
        if (!haveClock)
            facts.CPUClock = "Unknown";
    }
}
} // namespace

TMachineFacts ReadMachineFacts()
{
    TMachineFacts facts;
    facts.Product = OsPrettyName();
    struct utsname names {};
    if (uname(&names) == 0) {
        facts.Version = names.release;
        facts.BuildNumber = names.version;
        facts.BuildLab = names.machine;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0)
        facts.PhysicalMemoryBytes = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    ReadCpuInfo(facts);
    return facts;
}

std::uint64_t ReadCycleCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
#endif
}

int RaiseThreadPriority()
{
    int previous = getpriority(PRIO_PROCESS, 0);
    setpriority(PRIO_PROCESS, 0, -20); // refused without privileges; that is fine
    return previous;
}

void RestoreThreadPriority(int token) { setpriority(PRIO_PROCESS, 0, token); }
