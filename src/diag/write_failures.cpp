#include "diag/write_failures.h"

#include "diag/error_log.h"

void reportWriteFailure(const FileWriteFailure& failure, std::vector<FileWriteFailure>* failures)
{
    AddToErrorLog("Unable to save: <" + failure.path + ">", false);
    if (failures)
        failures->push_back(failure);
}
