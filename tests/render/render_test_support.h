#pragma once
// Helpers shared by the rendering tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diag/error_log.h"
#include "render/frame_clock.h"
#include "support/test_support.h"

namespace lumbra {

// An error log that collects reports for the life of the object (as the
// process's ErrorLog) and writes nothing; the driver strings it was given
// can be read back.
struct LogFolderHolder {
    TempDir Folder;
};

class CapturedErrorLog : private LogFolderHolder, public ErrorLog
{
public:
    // The folder base comes first, so it exists before the log is made.
    CapturedErrorLog() : ErrorLog("Lumbra Tests", Folder.Path(), "", "1"), Previous(errorLog)
    {
        errorLog = this;
    }
    ~CapturedErrorLog() override
    {
        errorLog = Previous;
        clearErrors();
    }
    const std::string& Version() const { return m_glVersion; }
    const std::string& Vendor() const { return m_glVendor; }
    const std::string& Renderer() const { return m_glRenderer; }
    const std::string& Extensions() const { return m_glExtensions; }
    const std::string& GLSL() const { return m_glslVersion; }
    std::int32_t Samples() const { return m_glSamples; }
    const std::string& SamplesText() const { return m_glSamplesText; }

private:
    ErrorLog* Previous;
};

// A clock the test moves by hand: Count counts at Frequency per second.
struct DrivenClock {
    std::shared_ptr<std::int64_t> Count = std::make_shared<std::int64_t>(0);
    std::int64_t Frequency = 600;

    TimerSource Clock() const
    {
        auto count = Count;
        return TimerSource{[count] { return *count; }, Frequency};
    }
    void Advance(std::int64_t counts) const { *Count += counts; }
};

// A frame clock reading a driven clock, clamped as the saver's is.
inline FrameClock DrivenFrameClock(const DrivenClock& clock)
{
    FrameClock timer(clock.Clock());
    timer.clampFrameTime = true;
    return timer;
}

} // namespace lumbra
