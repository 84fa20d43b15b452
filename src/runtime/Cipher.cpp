/*
 * Encrypts text to Base64 and back with AES or DES through OpenSSL. Both directions first turn the
 * algorithm, key string and mode into fixed parameters, then make one pass over whole blocks. In
 * CBC mode a random IV travels in front of the ciphertext, inside the Base64, so decryption needs
 * nothing but the text and the key; ECB has no IV. Any step that fails ends the call with nullopt.
 */
#include "runtime/Cipher.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <cstdio>
#include <memory>
#include <mutex>

#include "runtime/Base64.h"

namespace rt {

namespace {

// Ciphers are fetched once and shared: fetched EVP_CIPHERs are immutable and safe across threads,
// and fetching per message would take the provider store's lock on every call.
struct CipherTable {
    EVP_CIPHER* aes[3][2] = {};  // [128/192/256][cbc/ecb]
    EVP_CIPHER* des[2] = {};     // [cbc/ecb]
};

// The first call loads the providers and fetches the ciphers, and call_once makes other threads
// wait until that is done. A cipher that can't be fetched stays null in the table, which params
// checks.
const CipherTable& table() {
    static CipherTable t;
    static std::once_flag once;
    std::call_once(once, [] {
        // Loading any provider explicitly stops OpenSSL from loading "default" by itself, so both are
        // loaded. They stay loaded for the life of the process.
        if (!OSSL_PROVIDER_load(nullptr, "default"))
            std::fprintf(stderr, "Cipher: OpenSSL default provider did not load\n");
        if (!OSSL_PROVIDER_load(nullptr, "legacy"))
            std::fprintf(stderr, "Cipher: OpenSSL legacy provider did not load; DES is unavailable\n");
        const char* aesNames[3][2] = {{"AES-128-CBC", "AES-128-ECB"},
                                      {"AES-192-CBC", "AES-192-ECB"},
                                      {"AES-256-CBC", "AES-256-ECB"}};
        for (int i = 0; i < 3; ++i)
            for (int m = 0; m < 2; ++m) t.aes[i][m] = EVP_CIPHER_fetch(nullptr, aesNames[i][m], nullptr);
        t.des[0] = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        t.des[1] = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    });
    return t;
}

// What run needs for one message: key already has the exact length the cipher takes, and ivLen is
// 0 in ECB mode.
struct Params {
    const EVP_CIPHER* cipher = nullptr;
    std::string key;
    size_t block = 0;
    size_t ivLen = 0;
};

// Gives nullopt for a mode other than lower-case "cbc" or "ecb", and for a cipher the table lacks.
std::optional<Params> params(Cipher::Algo a, const std::string& key, const std::string& mode) {
    int m;
    if (mode == "cbc")
        m = 0;
    else if (mode == "ecb")
        m = 1;
    else
        return std::nullopt;
    const auto& t = table();
    Params p;
    if (a == Cipher::Algo::AES) {
        // The key string's length picks the AES size: up to 16 bytes gives AES-128, 17 to 24 gives
        // AES-192, more gives AES-256. The key is then cut or filled with zero bytes to fit, so 20
        // bytes get 4 zeros and 40 bytes lose the last 8.
        size_t len = key.size() <= 16 ? 16 : key.size() <= 24 ? 24 : 32;
        p.key = key.substr(0, len);
        p.key.resize(len, '\0');
        p.cipher = t.aes[len == 16 ? 0 : len == 24 ? 1 : 2][m];
        p.block = 16;
    } else {
        p.key = key.substr(0, 8);
        p.key.resize(8, '\0');
        p.cipher = t.des[m];
        p.block = 8;
    }
    if (!p.cipher) return std::nullopt;
    p.ivLen = m == 0 ? p.block : 0;
    return p;
}

using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One pass over whole blocks with OpenSSL's padding off: the padding is ours, so its check is explicit.
std::optional<std::string> run(const Params& p, const std::string& iv, const std::string& in, bool enc) {
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(p.key.data());
    // ECB passes an empty IV, which goes to OpenSSL as null.
    const auto* v = iv.empty() ? nullptr : reinterpret_cast<const unsigned char*>(iv.data());
    if (EVP_CipherInit_ex2(ctx.get(), p.cipher, k, v, enc ? 1 : 0, nullptr) != 1) return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // EVP_CipherUpdate may write up to one block more than its input, so the buffer has that room;
    // it is cut to the real length at the end.
    std::string out(in.size() + p.block, '\0');
    int n1 = 0, n2 = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // With padding off this fails if a partial block is left over, so callers must pass a multiple
    // of the block size.
    if (EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

}  // namespace

std::optional<std::string> Cipher::encrypt(Algo a, const std::string& plaintext, const std::string& key,
                                           const std::string& mode) {
    auto p = params(a, key, mode);
    if (!p) return std::nullopt;
    std::string padded = plaintext;
    // The padding is 1 to block bytes long, each holding that length, and is added even when the
    // text already fits. With AES, 3 bytes of text get 13 bytes of value 13, and 16 bytes get a
    // whole block of 16s. decrypt can therefore read the length from the last byte.
    size_t pad = p->block - plaintext.size() % p->block;
    padded.append(pad, static_cast<char>(pad));
    std::string iv(p->ivLen, '\0');
    if (p->ivLen > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), static_cast<int>(p->ivLen)) != 1)
        return std::nullopt;
    auto body = run(*p, iv, padded, true);
    if (!body) return std::nullopt;
    return Base64::encode(iv + *body);
}

std::optional<std::string> Cipher::decrypt(Algo a, const std::string& base64, const std::string& key,
                                           const std::string& mode) {
    auto p = params(a, key, mode);
    if (!p) return std::nullopt;
    auto raw = Base64::decode(base64);
    if (!raw) return std::nullopt;
    // Even empty text encrypts to one full block, so anything shorter than IV plus one block is
    // invalid. This also keeps the subtraction below from wrapping.
    if (raw->size() < p->ivLen + p->block) return std::nullopt;
    size_t bodyLen = raw->size() - p->ivLen;
    if (bodyLen % p->block != 0) return std::nullopt;
    auto plain = run(*p, raw->substr(0, p->ivLen), raw->substr(p->ivLen), false);
    if (!plain || plain->empty()) return std::nullopt;
    auto pad = static_cast<unsigned char>(plain->back());
    // The range check comes first because pad sets where the loop below starts.
    if (pad == 0 || pad > p->block || pad > plain->size()) return std::nullopt;
    for (size_t i = plain->size() - pad; i < plain->size(); ++i)
        if (static_cast<unsigned char>((*plain)[i]) != pad) return std::nullopt;
    plain->resize(plain->size() - pad);
    return plain;
}

}  // namespace rt
