#pragma once
#include <string>
#include <string_view>

namespace rankd {

// An operator's console token as the configuration holds it: the hex BLAKE2b-256 of the token,
// so a copy of the configuration does not let anyone in. Tokens are long random texts (at least
// kMinLength characters), which is what makes an unsalted fast hash enough.
class OperatorToken {
public:
    static constexpr std::size_t kMinLength = 16;
    static constexpr std::size_t kHashHexLength = 64;

    static std::string hashHex(std::string_view token);
    // A well-formed hash as the configuration writes it: 64 lower- or upper-case hex digits.
    static bool wellFormedHash(std::string_view hex);
    // Compares the token's hash with `hex` in constant time.
    static bool matches(std::string_view token, std::string_view hex);
};

}  // namespace rankd
