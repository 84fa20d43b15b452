#pragma once
#include <string>

namespace rankd {

// Holds an exclusive lock on "<db>.lock" for the server's lifetime. The board order lives in
// memory, so a second server on the same database would answer from a stale copy; it is
// refused at start instead.
class DbLock {
public:
    explicit DbLock(const std::string& dbPath);  // throws std::runtime_error when held elsewhere
    ~DbLock();
    DbLock(const DbLock&) = delete;
    DbLock& operator=(const DbLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace rankd
