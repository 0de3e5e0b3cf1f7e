#pragma once
#include <string>

// A lock that only one process of the user can hold at a time: an exclusive
// flock on a file named after the lock in $XDG_RUNTIME_DIR (else in
// /tmp/lumbra-<uid>/, made private to the user). It dies with the process.
class TInstanceLock {
public:
    explicit TInstanceLock(const std::string& name);
    ~TInstanceLock();
    TInstanceLock(const TInstanceLock&) = delete;
    TInstanceLock& operator=(const TInstanceLock&) = delete;

    // False when another process holds the lock or the lock file cannot be made.
    bool Acquired() const { return Fd >= 0; }
    void Release();

private:
    int Fd = -1;
};
