/*
 * Hashes and checks passwords through libsodium, whose hash string carries its own salt and cost
 * settings, so verify needs neither ops_ nor mem_ and older hashes still check after these are
 * changed.
 */
#include "PasswordHasher.h"

#include <sodium.h>

namespace rankd {

PasswordHasher::PasswordHasher(unsigned long long ops, std::size_t memBytes) : ops_(ops), mem_(memBytes) {}

std::optional<std::string> PasswordHasher::hash(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops_, mem_, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool PasswordHasher::verify(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace rankd
