#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct evp_cipher_st;

namespace rankd {

// Encrypts answers exactly as rt::Cipher does for DES (PKCS#7 padding, a random IV before the
// blocks in CBC mode, Base64 of it all), for the answer path: the cipher is fetched once, each
// thread keeps its cipher context, and the text is built in one buffer instead of several copies.
class AnswerCipher {
public:
    // `mode` is "cbc" or "ecb"; only the key's first 8 bytes count (zero-filled when shorter).
    AnswerCipher(const std::string& key, const std::string& mode);
    ~AnswerCipher();
    AnswerCipher(const AnswerCipher&) = delete;
    AnswerCipher& operator=(const AnswerCipher&) = delete;

    std::optional<std::string> encrypt(std::string_view plain) const;

private:
    struct CipherFree {
        void operator()(evp_cipher_st* c) const;
    };
    std::unique_ptr<evp_cipher_st, CipherFree> cipher_;
    unsigned char key_[8] = {};
    bool cbc_ = true;
};

}  // namespace rankd
