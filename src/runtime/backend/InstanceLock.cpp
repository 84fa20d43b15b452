#include "runtime/backend/InstanceLock.h"

#if __has_include(<sys/file.h>) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#define KV_HAS_FLOCK 1
#endif

namespace rt {

InstanceLock::InstanceLock(const std::string& folder) {
#ifdef KV_HAS_FLOCK
    const std::string path = folder + "/" + FILE_NAME;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        // A folder we cannot even open a file in is reported by the saves themselves; the app runs.
        why_ = std::strerror(errno);
        acquired_ = true;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        acquired_ = true;
        return;
    }
    why_ = errno == EWOULDBLOCK ? "held by another process" : std::strerror(errno);
    acquired_ = errno != EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
#else
    (void)folder;
    acquired_ = true;
#endif
}

InstanceLock::~InstanceLock() {
#ifdef KV_HAS_FLOCK
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
#endif
}

}  // namespace rt
