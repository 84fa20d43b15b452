// The cipher's Base64 and padding path: encrypted data files and every leaderboard answer.
#include "FuzzInput.h"
#include "runtime/Base64.h"
#include "runtime/Cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in = kvfuzz::text(data, size);
    if (auto bytes = rt::Base64::decode(in)) {
        // Decoding what encoding wrote gives the bytes back.
        auto back = rt::Base64::decode(rt::Base64::encode(*bytes));
        if (!back || *back != *bytes) kvfuzz::broken();
    }
    (void)rt::Cipher::decrypt(rt::Cipher::Algo::AES, in, "gnu_orchard_lamp_sky_738");
    (void)rt::Cipher::decrypt(rt::Cipher::Algo::DES, in, "20397146", "cbc");
    (void)rt::Cipher::decrypt(rt::Cipher::Algo::DES, in, "20397146", "ecb");
    // The bytes themselves as a plaintext: a round trip must hold.
    if (auto enc = rt::Cipher::encrypt(rt::Cipher::Algo::DES, in, "20397146", "cbc")) {
        auto dec = rt::Cipher::decrypt(rt::Cipher::Algo::DES, *enc, "20397146", "cbc");
        if (!dec || *dec != in) kvfuzz::broken();
    }
    return 0;
}
