/*
 * Turns a token into hex BLAKE2b-256 and checks it against a configured hash: a malformed hash is
 * refused first, then the two hex texts are compared.
 */
#include "OperatorToken.h"

#include <cctype>

#include <sodium.h>

namespace rankd {

std::string OperatorToken::hashHex(std::string_view token) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    char hex[sizeof out * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, out, sizeof out);
    return hex;
}

bool OperatorToken::wellFormedHash(std::string_view hex) {
    if (hex.size() != kHashHexLength) return false;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool OperatorToken::matches(std::string_view token, std::string_view hex) {
    if (!wellFormedHash(hex)) return false;
    std::string mine = hashHex(token);
    std::string theirs(hex);
    for (char& c : theirs) c = char(std::tolower(static_cast<unsigned char>(c)));
    // wellFormedHash() has fixed theirs at 64 characters, so comparing mine.size() bytes stays
    // inside both strings; sodium writes lower-case hex, hence the lowering above.
    return sodium_memcmp(mine.data(), theirs.data(), mine.size()) == 0;
}

}  // namespace rankd
