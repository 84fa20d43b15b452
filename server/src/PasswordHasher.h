#pragma once
#include <cstddef>
#include <optional>
#include <semaphore>
#include <string>

namespace rankd {

// argon2id password hashes in libsodium's string form. At most a few hashes run at once: each
// takes `memBytes` of memory, and a burst of logins must not exhaust the machine.
class PasswordHasher {
public:
    PasswordHasher(unsigned long long ops, std::size_t memBytes);
    std::optional<std::string> hash(const std::string& password);
    bool verify(const std::string& hash, const std::string& password);

private:
    unsigned long long ops_;
    std::size_t mem_;
    std::counting_semaphore<64> slots_{4};
};

}  // namespace rankd
