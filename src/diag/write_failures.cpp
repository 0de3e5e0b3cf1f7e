#include "diag/write_failures.h"

#include "diag/error_log.h"

void reportWriteFailure(const FileWriteFailure& failure, std::vector<FileWriteFailure>* failures)
{
    if (failures)
        failures->push_back(failure);
    else
        reportProblem("Unable to save: <" + failure.path + ">", false);
}
