#pragma once
#include "diag/error_log.h"
#include "support/test_support.h"

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace lumbra {

// Catches what the code under test reports, and writes no log file.
class CapturedReports
{
public:
    CapturedReports() : Log("Test", Folder.Path(), "TEST", "1") { errorLog = &Log; }
    ~CapturedReports()
    {
        Log.clearErrors();
        errorLog = nullptr;
    }
    std::vector<std::string> Messages() const { return Log.errors(); }

private:
    TempDir Folder;
    ErrorLog Log;
};

// In a child process (run under EXPECT_EXIT), makes every write beyond
// maxBytes fail as on a full disk.
inline void LimitFileSize(rlim_t maxBytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
        maxBytes, maxBytes
    };
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace lumbra
