#pragma once
#include <stdexcept>
#include <string>

namespace rankd {

// The store failed (unreachable, a statement refused): answered with 10000 and logged.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace rankd
