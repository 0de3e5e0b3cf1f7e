#pragma once
#include <string>

// Replaces the file at path with contents so that a crash never leaves a
// half-written or missing file: the bytes go to a temporary file beside the
// target, which is then renamed over it. False when anything fails; the old
// file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& contents);
