#pragma once
#include <string>

namespace lumbra::inline platform {

// Replaces the file at path with contents so that a crash never leaves a
// half-written or missing file: the bytes go to a temporary file beside the
// target, which is then renamed over it. False when anything fails; the old
// file is then untouched.
bool writeFileAtomically(const std::string& path, const std::string& contents);
// The same, with the system's words for why it failed in reason ("Permission
// denied", "No space left on device"); reason is left alone on success.
bool writeFileAtomically(const std::string& path, const std::string& contents, std::string& reason);

// A file that could not be written, and why, for telling the user.
struct FileWriteFailure {
    std::string path;
    std::string reason;
};

} // namespace lumbra::inline platform
