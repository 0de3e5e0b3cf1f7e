#pragma once
// Helpers shared by the rendering tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diag/error_log.h"
#include "render/soft_timer.h"
#include "support/test_support.h"

// An error log that collects reports for the life of the object (as the
// process's ErrorLog) and writes nothing; the driver strings it was given
// can be read back.
struct TLogFolderHolder {
    TempDir Folder;
};

class TCapturedErrorLog : private TLogFolderHolder, public TSOFT_ErrorLog
{
public:
    // The folder base comes first, so it exists before the log is made.
    TCapturedErrorLog() : TSOFT_ErrorLog("Lumbra Tests", Folder.Path(), "", "1"), Previous(ErrorLog)
    {
        ErrorLog = this;
    }
    ~TCapturedErrorLog() override
    {
        ErrorLog = Previous;
        ClearErrors();
    }
    const std::string& Version() const { return GLVersion; }
    const std::string& Vendor() const { return GLVendor; }
    const std::string& Renderer() const { return GLRenderer; }
    const std::string& Extensions() const { return GLExtensions; }
    const std::string& GLSL() const { return GLSLVersion; }
    std::int32_t Samples() const { return GLSamples; }
    const std::string& SamplesText() const { return GLSamplesText; }

private:
    TSOFT_ErrorLog* Previous;
};

// A clock the test moves by hand: Count counts at Frequency per second.
struct TDrivenClock {
    std::shared_ptr<std::int64_t> Count = std::make_shared<std::int64_t>(0);
    std::int64_t Frequency = 600;

    TTimerClock Clock() const
    {
        auto count = Count;
        return TTimerClock{[count] { return *count; }, Frequency};
    }
    void Advance(std::int64_t counts) const { *Count += counts; }
};

// A frame clock reading a driven clock, clamped as the saver's is.
inline TSOFT_Timer DrivenFrameClock(const TDrivenClock& clock)
{
    TSOFT_Timer timer(clock.Clock());
    timer.ClampFrameTime = true;
    return timer;
}
