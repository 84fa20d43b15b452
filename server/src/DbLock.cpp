/*
 * Takes a non-blocking flock on a side file and keeps the descriptor open for as long as the
 * object lives.
 */
#include "DbLock.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace rankd {

DbLock::DbLock(const std::string& dbPath) {
    std::string path = dbPath + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) throw std::runtime_error("cannot open " + path);
    // The destructor does not run when a constructor throws, so the descriptor has to be closed
    // here.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error(dbPath + " is in use by another kelvanto-rankd");
    }
}

DbLock::~DbLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace rankd
