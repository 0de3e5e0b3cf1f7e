/*
 * Appends the machine part of an error log to the text being written: system, hardware and, when
 * known, OpenGL facts. The facts come through machineFacts and measureCpuSpeed, both virtual, so
 * an override changes the values but not the layout. The calling thread sleeps for about a second
 * here, as the clock is measured twice.
 */
#include "diag/error_log.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace lumbra::inline diag {

void ErrorLog::writeSystemReport()
{
    bool haveFacts = true;
    MachineFacts facts;
    // Whatever the reading throws stops here: the report goes on with default-made facts, and the
    // three CPU lines carry the error text.
    try {
        facts = machineFacts();
    } catch (...) {
        haveFacts = false;
    }

    writeHeading("Windows Info");
    writeField("Product", facts.product);
    writeField("Version", facts.version);
    writeField("BuildNumber", facts.buildNumber);
    writeField("BuildLab", facts.buildLab);
    writeField("ServicePack", "");
    writeBlankLine();

    writeHeading("Hardware Info");
    // The real total, so machines with more than 4 GB are not under-reported.
    writeField("Physical Memory", std::to_string(facts.physicalMemoryBytes / 1048576 + 1) + "MB");
    if (haveFacts) {
        // Facts that were read but lack CPU details give "Unknown" instead of the error text.
        if (facts.haveCpuInfo) {
            m_cpuName = facts.cpuName;
            m_cpuVendor = facts.cpuVendor;
            m_cpuClock = facts.cpuClock;
        } else {
            m_cpuName = m_cpuVendor = m_cpuClock = "Unknown";
        }
        writeField("CPU Name", m_cpuName);
        writeField("CPU Vendor", m_cpuVendor);
        writeField("CPU Clock", m_cpuClock + "Mhz");
    } else {
        writeField("CPU Name", "Error Obtaining Information");
        writeField("CPU Vendor", "Error Obtaining Information");
        writeField("CPU Clock", "Error Obtaining Information");
    }
    const std::uint32_t first = measureCpuSpeed();
    const std::uint32_t second = measureCpuSpeed();
    writeField("CPU Speed", std::to_string(std::max(first, second)) + "Mhz");

    // A version of "Unknown" leaves out the whole OpenGL part, extensions included.
    if (m_glVersion != "Unknown") {
        writeBlankLine();
        writeHeading("OpenGL Info");
        writeField("Version", m_glVersion);
        writeField("GLSL Version", m_glslVersion);
        writeField("Vendor", m_glVendor);
        writeField("Renderer", m_glRenderer);
        // The ready-made line wins; without it a count of 4 gives "4 samples", and 0 or 1 gives
        // "None".
        if (!m_glSamplesText.empty())
            writeField("Multisampling", m_glSamplesText);
        else
            writeField("Multisampling",
                       m_glSamples > 1 ? std::to_string(m_glSamples) + " samples" : std::string("None"));
        writeBlankLine();
        writeHeading("OpenGL Extentions");
        writeExtensions();
    }
}

MachineFacts ErrorLog::machineFacts()
{
    return readMachineFacts();
}

std::uint32_t ErrorLog::measureCpuSpeed()
{
    using namespace std::chrono_literals;
    const int priority = raiseThreadPriority();
    std::this_thread::sleep_for(10ms);
    const std::uint64_t start = readCycleCounter();
    std::this_thread::sleep_for(500ms);
    const std::uint64_t end = readCycleCounter();
    restoreThreadPriority(priority);
    // Only the low 32 bits count: a clock above about 8.6 GHz wraps, as it always has.
    const auto cycles = static_cast<std::uint32_t>(end - start);
    // Cycles over 500000 microseconds are cycles per microsecond, which is MHz: 1500000000 cycles
    // give 3000.
    return static_cast<std::uint32_t>(std::lround(cycles / 500000.0));
}

} // namespace lumbra::inline diag
