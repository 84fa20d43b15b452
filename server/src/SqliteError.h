#pragma once
#include <stdexcept>
#include <string>

namespace rankd {

// Raised by the SQLite wrappers; the store turns it into a storage-failure answer.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }
    // The primary result code, e.g. SQLITE_CONSTRAINT for a unique-key clash.
    int primary() const { return code_ & 0xff; }

private:
    int code_;
};

}  // namespace rankd
