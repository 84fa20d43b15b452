/*
 * Tests Base64 and the AES and DES wrapper with known answers, round trips and damaged input.
 * encrypt() returns Base64 text that decrypt() takes back; the raw bytes under that text are an IV
 * followed by cipher blocks in cbc mode, and the blocks alone in ecb mode. Several tests decode
 * the text to measure or damage those bytes, then encode them again for decrypt(). A failure shows
 * as an empty result.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/Base64.h"
#include "runtime/Cipher.h"

using rt::Base64;
using rt::Cipher;

namespace {

struct B64Case {
    std::string raw, text;
};

TEST(Base64, StandardVectorsBothWays) {
    // Lengths 1 to 6 pass through both padding forms and the unpadded one. The last case needs an
    // explicit length because it starts with a zero byte, and its text uses both + and /.
    const B64Case cases[] = {{"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},
                             {"foo", "Zm9v"},    {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                             {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe?", 4), "AP/+Pw=="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.raw), c.text) << c.text;
        auto back = Base64::decode(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c.raw) << c.text;
    }
}

TEST(Base64, WhitespaceIgnoredAndUnpaddedAccepted) {
    EXPECT_EQ(Base64::decode(" Zm9v\r\nYmE=\n"), "fooba");
    EXPECT_EQ(Base64::decode("Zm9vYmE"), "fooba");
    EXPECT_EQ(Base64::decode("Zg"), "f");
}

TEST(Base64, InvalidTextRejected) {
    // Each text breaks a rule: a foreign character, misplaced or surplus padding, or a lone last
    // character, whose 6 bits cannot fill a byte. "Zh==" and "Zm9=" have the right shape but carry
    // non-zero bits in the part that decoding drops; the last one uses the URL alphabet.
    for (const char* bad : {"Zm9v!", "Zm=9v", "Z", "Zm9vY", "Zg===", "====", "Zh==", "Zm9=", "Zm9v-_"})
        EXPECT_FALSE(Base64::decode(bad)) << bad;
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // Dropping 0 to 7 leading bytes gives lengths 256 down to 249, which covers every remainder
    // modulo 3 and shifts each byte through all positions in a group.
    for (size_t n = 0; n < 8; ++n) {
        auto s = all.substr(n);
        EXPECT_EQ(Base64::decode(Base64::encode(s)), s);
    }
}

// Known answers from the OpenSSL command line pin the key derivation and wire form shared with the
// server and the data tool.
struct Known {
    Cipher::Algo algo;
    std::string mode, key, plain, wire;
};

TEST(Cipher, DecryptsKnownAnswers) {
    // The AES keys have 5, 24 and 36 characters, so short and overlong keys must be fitted to a
    // cipher key exactly as the other programs do it. Changing that step would make existing data
    // unreadable.
    const Known cases[] = {
        {Cipher::Algo::AES, "ecb", "abcde", "hello kelvanto", "+Gz7Cgmi1sDZZjYs0wblUQ=="},
        {Cipher::Algo::AES, "cbc", "gnu_orchard_lamp_sky_738", "hello kelvanto",
         "AAECAwQFBgcICQoLDA0OD91H7/FTRgZMR91FJjHJW9w="},
        {Cipher::Algo::AES, "ecb", "abcdefghijklmnopqrstuvwxyz0123456789", "x", "UpF/w9/DpAvhMpQN/oUy7Q=="},
        {Cipher::Algo::DES, "ecb", "12345678", "12345678 score", "ltACiHjVjIkRgE2pN1DCgg=="},
        {Cipher::Algo::DES, "cbc", "1234", "12345678 score", "AAECAwQFBgct1pmunZ3POg9XecXMoMsa"},
        // DES uses only the first 8 bytes of a longer key.
        {Cipher::Algo::DES, "ecb", "12345678-ignored", "12345678 score", "ltACiHjVjIkRgE2pN1DCgg=="},
    };
    for (const auto& c : cases) {
        auto got = Cipher::decrypt(c.algo, c.wire, c.key, c.mode);
        ASSERT_TRUE(got) << c.wire;
        EXPECT_EQ(*got, c.plain) << c.wire;
    }
    // ECB is deterministic, so encryption must reproduce the known text exactly.
    EXPECT_EQ(Cipher::encrypt(Cipher::Algo::AES, "hello kelvanto", "abcde", "ecb"), "+Gz7Cgmi1sDZZjYs0wblUQ==");
    EXPECT_EQ(Cipher::encrypt(Cipher::Algo::DES, "12345678 score", "12345678", "ecb"), "ltACiHjVjIkRgE2pN1DCgg==");
}

// ivLen is the number of raw bytes before the first cipher block; 0 marks ecb and skips the fresh
// IV check.
struct RoundTrip {
    Cipher::Algo algo;
    const char* mode;
    const char* key;
    size_t ivLen, block;
};

TEST(Cipher, RoundTripsEveryLengthWithFreshIv) {
    const RoundTrip cases[] = {{Cipher::Algo::AES, "cbc", "gnu_orchard_lamp_sky_738", 16, 16},
                               {Cipher::Algo::AES, "cbc", "short", 16, 16},
                               {Cipher::Algo::AES, "cbc", "0123456789abcdef0123456789abcdef", 16, 16},
                               {Cipher::Algo::AES, "ecb", "0123456789abcdef", 0, 16},
                               {Cipher::Algo::DES, "cbc", "20240611", 8, 8},
                               {Cipher::Algo::DES, "ecb", "20240611", 0, 8}};
    for (const auto& c : cases) {
        // The lengths sit on and beside the block edges, 8 for DES and 16 for AES, and include
        // empty text.
        for (size_t n : {0, 1, 7, 8, 15, 16, 17, 100}) {
            std::string plain(n, '\0');
            // The literal is 9 bytes in UTF-8, so i % 9 never reaches its closing zero, and the
            // text contains bytes above 0x7f.
            for (size_t i = 0; i < n; ++i) plain[i] = static_cast<char>("汉字abc"[i % 9]);
            auto wire = Cipher::encrypt(c.algo, plain, c.key, c.mode);
            ASSERT_TRUE(wire);
            auto raw = Base64::decode(*wire);
            ASSERT_TRUE(raw);
            // Padding adds at least one byte, so text that fills its blocks gains a whole extra
            // one. With AES in cbc mode, 15 bytes give 16 + 16 = 32 and 16 bytes give 16 + 32 =
            // 48.
            EXPECT_EQ(raw->size(), c.ivLen + (n / c.block + 1) * c.block) << c.mode << " " << n;
            EXPECT_EQ(Cipher::decrypt(c.algo, *wire, c.key, c.mode), plain) << c.mode << " " << n;
        }
        if (c.ivLen > 0) {
            // Equal text under an equal key must still differ, which holds only if each call picks
            // a new IV.
            EXPECT_NE(Cipher::encrypt(c.algo, "same", c.key, c.mode), Cipher::encrypt(c.algo, "same", c.key, c.mode));
        }
    }
}

TEST(Cipher, UnknownModeFails) {
    EXPECT_FALSE(Cipher::encrypt(Cipher::Algo::AES, "x", "k", "gcm"));
    auto wire = Cipher::encrypt(Cipher::Algo::AES, "x", "k");
    ASSERT_TRUE(wire);
    // The wire text itself is good here; the mode name alone must cause the failure, as it is not
    // trimmed into a known one.
    EXPECT_FALSE(Cipher::decrypt(Cipher::Algo::AES, *wire, "k", "CBC "));
}

TEST(Cipher, MalformedInputFailsWithoutGarbage) {
    const std::string key = "gnu_orchard_lamp_sky_738";
    auto wire = Cipher::encrypt(Cipher::Algo::AES, "<config>kelvanto</config>", key);
    ASSERT_TRUE(wire);
    std::string raw = *Base64::decode(*wire);

    // Broken padding: the last byte of the final plaintext block is flipped through the previous block.
    std::string badPad = raw;
    // In cbc mode a cipher block is XORed into the next plaintext block, so the byte 16 before the
    // last one changes the final padding byte. The 25 bytes of text need 7 bytes of padding, and 7
    // ^ 0x5a = 93 is larger than a block.
    badPad[badPad.size() - 17] ^= 0x5a;
    std::string ivOnlyPlusPartial = raw.substr(0, 16 + 8);

    const std::string cases[] = {
        "not base64 !!",
        Base64::encode(raw.substr(0, raw.size() - 1)),  // not a whole number of blocks
        Base64::encode(raw.substr(0, 16)),               // IV only
        Base64::encode(ivOnlyPlusPartial),
        Base64::encode(badPad),
        "",
    };
    for (const auto& c : cases) EXPECT_FALSE(Cipher::decrypt(Cipher::Algo::AES, c, key)) << c;

    auto des = Cipher::encrypt(Cipher::Algo::DES, "score=10", "12345678");
    ASSERT_TRUE(des);
    std::string desRaw = *Base64::decode(*des);
    // The first 8 bytes are the IV alone, without any cipher block; the next check adds 3 bytes
    // that do not fill a block.
    EXPECT_FALSE(Cipher::decrypt(Cipher::Algo::DES, Base64::encode(desRaw.substr(0, 8)), "12345678"));
    EXPECT_FALSE(Cipher::decrypt(Cipher::Algo::DES, Base64::encode(desRaw + "abc"), "12345678"));
}

TEST(Cipher, WrongKeyRarelyDecodes) {
    // A wrong key passes the padding check only by chance (about 1 in 256); across many messages
    // nearly all must fail, and none may give back the plaintext. (DES ignores each byte's low bit, so the
    // wrong DES key differs in higher bits.)
    int decoded = 0;
    for (int i = 0; i < 200; ++i) {
        std::string plain = "message " + std::to_string(i);
        auto aes = Cipher::encrypt(Cipher::Algo::AES, plain, "right-key-right-key-1234");
        auto des = Cipher::encrypt(Cipher::Algo::DES, plain, "11112222");
        ASSERT_TRUE(aes && des);
        auto a = Cipher::decrypt(Cipher::Algo::AES, *aes, "wrong-key-wrong-key-1234");
        auto d = Cipher::decrypt(Cipher::Algo::DES, *des, "99992222");
        decoded += a.has_value() + d.has_value();
        // An empty optional also compares unequal to the text, so this holds for failed
        // decryptions too.
        EXPECT_NE(a, plain);
        EXPECT_NE(d, plain);
    }
    // Chance alone lets through about 400 / 256, or one to two, of the 400 attempts, so 20 leaves
    // wide room.
    EXPECT_LT(decoded, 20);
}

TEST(Cipher, SafeFromManyThreads) {
    std::vector<std::thread> threads;
    // Sized before the threads start, and each thread writes only its own slot, so no lock is
    // needed; the joins come before the results are read.
    std::vector<int> ok(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, &ok] {
            for (int i = 0; i < 50; ++i) {
                // The text differs between threads, for example 3007 for t = 3 and i = 7, so
                // cipher state shared by mistake would show up as a wrong result.
                std::string plain = std::to_string(t * 1000 + i);
                auto algo = (i % 2) ? Cipher::Algo::DES : Cipher::Algo::AES;
                auto w = Cipher::encrypt(algo, plain, "87654321");
                if (w && Cipher::decrypt(algo, *w, "87654321") == plain) ++ok[t];
            }
        });
    for (auto& th : threads) th.join();
    for (int v : ok) EXPECT_EQ(v, 50);
}

}  // namespace
