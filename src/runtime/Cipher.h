#pragma once
#include <optional>
#include <string>

namespace rt {

// AES and DES in CBC mode over Base64 text under a key string (docs/cipher.md fixes the key, IV and
// padding). Failures (bad Base64, wrong key, broken padding) give nullopt, never garbage.
class Cipher {
public:
    enum class Algo { AES, DES };
    static std::optional<std::string> encrypt(Algo a, const std::string& plaintext, const std::string& key,
                                              const std::string& mode = "cbc");
    static std::optional<std::string> decrypt(Algo a, const std::string& base64, const std::string& key,
                                              const std::string& mode = "cbc");
};

}  // namespace rt
