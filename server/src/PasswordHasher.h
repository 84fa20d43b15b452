#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace rankd {

// argon2id password hashes in libsodium's string form. Each takes `memBytes` of memory, so the
// caller runs them on a small pool of their own (RankService's hash queue).
class PasswordHasher {
public:
    PasswordHasher(unsigned long long ops, std::size_t memBytes);
    std::optional<std::string> hash(const std::string& password);
    bool verify(const std::string& hash, const std::string& password);

private:
    unsigned long long ops_;
    std::size_t mem_;
};

}  // namespace rankd
