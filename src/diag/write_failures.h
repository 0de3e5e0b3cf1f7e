#pragma once
#include <vector>

#include "platform/atomic_file.h"

// Reports a file that could not be written ("Unable to save: <path>")
// and adds it to failures when given, so that the caller can tell the user.
void reportWriteFailure(const FileWriteFailure& failure, std::vector<FileWriteFailure>* failures);
