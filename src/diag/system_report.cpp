#include "diag/error_log.h"

#include <chrono>
#include <cmath>
#include <thread>

void TSOFT_ErrorLog::WriteSystemReport()
{
    bool haveFacts = true;
    TMachineFacts facts;
    try {
        facts = MachineFacts();
    } catch (...) {
        haveFacts = false;
    }

    WriteHeading("Windows Info");
    WriteField("Product", facts.Product);
    WriteField("Version", facts.Version);
    WriteField("BuildNumber", facts.BuildNumber);
    WriteField("BuildLab", facts.BuildLab);
    WriteField("ServicePack", "");
    WriteBlankLine();

    WriteHeading("Hardware Info");
    // The real total, so machines with more than 4 GB are not under-reported.
    WriteField("Physical Memory", std::to_string(facts.PhysicalMemoryBytes / 1048576 + 1) + "MB");
    if (haveFacts) {
        if (facts.HaveCPUInfo) {
            CPUName = facts.CPUName;
            CPUVendor = facts.CPUVendor;
            CPUClock = facts.CPUClock;
        } else {
            CPUName = CPUVendor = CPUClock = "Unknown";
        }
        WriteField("CPU Name", CPUName);
        WriteField("CPU Vendor", CPUVendor);
        WriteField("CPU Clock", CPUClock + "Mhz");
    } else {
        WriteField("CPU Name", "Error Obtaining Information");
        WriteField("CPU Vendor", "Error Obtaining Information");
        WriteField("CPU Clock", "Error Obtaining Information");
    }
    const std::uint32_t first = MeasureCPUSpeed();
    const std::uint32_t second = MeasureCPUSpeed();
    WriteField("CPU Speed", std::to_string(std::max(first, second)) + "Mhz");

    if (GLVersion != "Unknown") {
        WriteBlankLine();
        WriteHeading("OpenGL Info");
        WriteField("Version", GLVersion);
        WriteField("GLSL Version", GLSLVersion);
        WriteField("Vendor", GLVendor);
        WriteField("Renderer", GLRenderer);
        if (!GLSamplesText.empty())
            WriteField("Multisampling", GLSamplesText);
        else
            WriteField("Multisampling",
                       GLSamples > 1 ? std::to_string(GLSamples) + " samples" : std::string("None"));
        WriteBlankLine();
        WriteHeading("OpenGL Extentions");
        WriteExtensions();
    }
}

TMachineFacts TSOFT_ErrorLog::MachineFacts()
{
    return ReadMachineFacts();
}

std::uint32_t TSOFT_ErrorLog::MeasureCPUSpeed()
{
    using namespace std::chrono_literals;
    const int priority = RaiseThreadPriority();
    std::this_thread::sleep_for(10ms);
    const std::uint64_t start = ReadCycleCounter();
    std::this_thread::sleep_for(500ms);
    const std::uint64_t end = ReadCycleCounter();
    RestoreThreadPriority(priority);
    // Only the low 32 bits count: a clock above about 8.6 GHz wraps, as it always has.
    const auto cycles = static_cast<std::uint32_t>(end - start);
    return static_cast<std::uint32_t>(std::lround(cycles / 500000.0));
}
