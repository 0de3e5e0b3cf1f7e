/*
 * Sends a failed write to one place only: the caller's list when given, otherwise a non-fatal
 * report.
 */
#include "diag/write_failures.h"

#include "diag/error_log.h"

namespace lumbra::inline diag {

void reportWriteFailure(const FileWriteFailure& failure, std::vector<FileWriteFailure>* failures)
{
    if (failures)
        failures->push_back(failure);
    else
        reportProblem("Unable to save: <" + failure.path + ">", false);
}

} // namespace lumbra::inline diag
