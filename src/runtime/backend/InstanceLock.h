#pragma once
#include <string>

namespace rt {

// One running app per storage folder: an advisory lock on a file in it, held while this object
// lives. The kernel drops the lock when the process ends in any way (also a kill), so a crash
// never leaves the folder locked. On a platform without file locks every lock is taken.
class InstanceLock {
public:
    static constexpr const char* FILE_NAME = "kelvanto.lock";
    explicit InstanceLock(const std::string& folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the folder's lock.
    bool acquired() const { return acquired_; }
    // Why the lock was not taken ("held by another process", or the error of opening the file).
    const std::string& why() const { return why_; }

private:
    [[maybe_unused]] int fd_ = -1;  // used only where the platform has file locks
    bool acquired_ = false;
    std::string why_;
};

}  // namespace rt
