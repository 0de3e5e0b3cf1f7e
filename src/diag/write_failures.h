#pragma once
#include <vector>

#include "platform/atomic_file.h"

namespace lumbra::inline diag {

// A file that could not be written: added to failures when given, for the
// caller to tell the user; else reported in the error log ("Unable to save:
// <path>").
void reportWriteFailure(const FileWriteFailure& failure, std::vector<FileWriteFailure>* failures);

} // namespace lumbra::inline diag
