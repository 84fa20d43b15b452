/*
 * Turns a plain text into Base64 of DES output, working in a buffer and a cipher context that each
 * thread reuses. The constructor picks the algorithm and fixes the key; encrypt() then only reads
 * the members, so threads can share one object. A failure at any step of encrypt() gives nullopt.
 */
#include "AnswerCipher.h"

#include <cstring>
#include <vector>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "runtime/Cipher.h"

namespace rankd {

namespace {
constexpr std::size_t kBlock = 8;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
}  // namespace

void AnswerCipher::CipherFree::operator()(evp_cipher_st* c) const { EVP_CIPHER_free(c); }

AnswerCipher::AnswerCipher(const std::string& key, const std::string& mode) : cbc_(mode != "ecb") {
    // The runtime's cipher loads the providers DES needs (the legacy one) once per process.
    rt::Cipher::encrypt(rt::Cipher::Algo::DES, "", key, mode);
    // A mode other than these two leaves cipher_ null, and encrypt() then returns nullopt for
    // every text.
    if (mode == "cbc" || mode == "ecb") cipher_.reset(EVP_CIPHER_fetch(nullptr, cbc_ ? "DES-CBC" : "DES-ECB", nullptr));
    std::memcpy(key_, key.data(), std::min(key.size(), sizeof key_));
}

AnswerCipher::~AnswerCipher() = default;

std::optional<std::string> AnswerCipher::encrypt(std::string_view plain) const {
    if (!cipher_) return std::nullopt;
    thread_local std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    thread_local std::vector<unsigned char> raw;
    if (!ctx) return std::nullopt;
    const std::size_t ivLen = cbc_ ? kBlock : 0;
    // The pad is 1 to 8 bytes, never 0: a text of 11 bytes gets 5, which makes a 16-byte body,
    // while one of 8 bytes gets a whole block of 8 more.
    const std::size_t pad = kBlock - plain.size() % kBlock;
    const std::size_t bodyLen = plain.size() + pad;
    // [iv][padded plain text], encrypted in place after the iv.
    raw.resize(ivLen + bodyLen + kBlock);
    if (ivLen > 0 && RAND_bytes(raw.data(), static_cast<int>(ivLen)) != 1) return std::nullopt;
    unsigned char* body = raw.data() + ivLen;
    std::memcpy(body, plain.data(), plain.size());
    std::memset(body + plain.size(), static_cast<int>(pad), pad);
    if (EVP_CipherInit_ex2(ctx.get(), cipher_.get(), key_, ivLen > 0 ? raw.data() : nullptr, 1, nullptr) != 1)
        return std::nullopt;
    // The pad is already in the body; with OpenSSL's own padding left on, the final call would add
    // another block.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), body, &n1, body, static_cast<int>(bodyLen)) != 1) return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), body + n1, &n2) != 1) return std::nullopt;
    const std::size_t total = ivLen + static_cast<std::size_t>(n1 + n2);
    // For a text of 11 bytes in CBC mode total is 8 + 16 = 24, so 33 bytes are reserved here and
    // written comes out as 32.
    std::string out((total + 2) / 3 * 4 + 1, '\0');  // EVP_EncodeBlock writes a final NUL
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), raw.data(), static_cast<int>(total));
    if (written < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace rankd
