#pragma once
#include <string>

namespace lumbra::inline platform {

// A lock that only one process of the user can hold at a time: an exclusive
// flock on a file named after the lock in $XDG_RUNTIME_DIR (else in
// /tmp/lumbra-<uid>/, made private to the user). It dies with the process.
class InstanceLock {
public:
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the lock or the lock file cannot be made.
    bool acquired() const { return m_fd >= 0; }
    void release();

private:
    int m_fd = -1;
};

} // namespace lumbra::inline platform
