/*
 * Gathers a report on the operating system, kernel, memory and processor, and offers a cycle
 * counter and a priority change. The report's sources are read in turn, and one that fails leaves
 * its fields at their defaults without stopping the others. The priority functions work as a pair:
 * the value the first returns is what the second takes.
 */
#include "platform/machine_facts.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>

namespace lumbra::inline platform {

#endif

namespace {
std::string trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string osPrettyName()
{
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            // 12 is the length of the key with its equals sign; what follows may still be in
            // quotes, which the next step takes off.
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
                value = value.substr(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

void readCpuInfo(MachineFacts& facts)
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
        std::string key = trim(line.substr(0, colon));
        std::string value = trim(line.substr(colon + 1));
        // The file repeats these keys for each processor, so the first value found is kept.
        if (key == "model name" && !haveName) {
            facts.cpuName = value;
            haveName = true;
        } else if (key == "vendor_id" && !haveVendor) {
            facts.cpuVendor = value;
            haveVendor = true;
        } else if (key == "cpu MHz" && !haveClock) {
            try {
                // A clock of 2399.998 is stored as 2400. Text that is no number throws before
                // haveClock is set, so a later processor's line can still supply it.
                facts.cpuClock = std::to_string(std::lround(std::stod(value)));
                haveClock = true;
            } catch (...) {
            }
        }
    }
    // One key is enough to count as known; the missing ones then read Unknown rather than empty.
    facts.haveCpuInfo = haveName || haveVendor || haveClock;
    if (facts.haveCpuInfo) {
        if (!haveName)
            facts.cpuName = "Unknown";
        if (!haveVendor)
            facts.cpuVendor = "Unknown";
        if (!haveClock)
            facts.cpuClock = "Unknown";
    }
}
} // namespace

MachineFacts readMachineFacts()
{
    MachineFacts facts;
    facts.product = osPrettyName();
    struct utsname names {};
    if (uname(&names) == 0) {
        facts.version = names.release;
        facts.buildNumber = names.version;
        facts.buildLab = names.machine;
    }
    struct sysinfo info {};
    // totalram counts units of mem_unit bytes; widening it first keeps the product in 64 bits
    // where long has 32.
    if (sysinfo(&info) == 0)
        facts.physicalMemoryBytes = static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
    readCpuInfo(facts);
    return facts;
}

std::uint64_t readCycleCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
#endif
}

int raiseThreadPriority()
{
    // Read before the change, so that the old nice value can be put back.
    int previous = getpriority(PRIO_PROCESS, 0);
    setpriority(PRIO_PROCESS, 0, -20); // refused without privileges; that is fine
    return previous;
}

void restoreThreadPriority(int token) { setpriority(PRIO_PROCESS, 0, token); }

} // namespace lumbra::inline platform
