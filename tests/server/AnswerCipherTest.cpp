// The answer path's DES is the runtime cipher's, byte for byte where the output is fixed (ECB)
// and readable by it in CBC, for every padding length and for long answers.
#include <gtest/gtest.h>

#include "AnswerCipher.h"
#include "runtime/Cipher.h"

namespace {
const std::string kKey = "20397146";

std::string textOf(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += static_cast<char>("{\"rank\":1,}\xE5\xB0\x8F"[i % 14]);
    return s;
}
}  // namespace

TEST(AnswerCipher, EcbIsExactlyTheRuntimesCipher) {
    rankd::AnswerCipher cipher(kKey, "ecb");
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 16u, 1700u}) {
        auto ours = cipher.encrypt(textOf(n));
        ASSERT_TRUE(ours) << n;
        EXPECT_EQ(*ours, rt::Cipher::encrypt(rt::Cipher::Algo::DES, textOf(n), kKey, "ecb").value()) << n;
    }
}

TEST(AnswerCipher, CbcIsReadByTheRuntimesCipherWithAFreshIvEachTime) {
    for (const std::string& key : {kKey, std::string("short"), std::string("a-much-longer-key")}) {
        rankd::AnswerCipher cipher(key, "cbc");
        for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 16u, 1700u}) {
            auto a = cipher.encrypt(textOf(n)), b = cipher.encrypt(textOf(n));
            ASSERT_TRUE(a && b) << n;
            EXPECT_NE(*a, *b) << n;
            EXPECT_EQ(a->size(), rt::Cipher::encrypt(rt::Cipher::Algo::DES, textOf(n), key, "cbc")->size());
            EXPECT_EQ(rt::Cipher::decrypt(rt::Cipher::Algo::DES, *a, key, "cbc"), textOf(n)) << key << " " << n;
        }
    }
}

TEST(AnswerCipher, AnUnknownModeEncryptsNothing) {
    EXPECT_FALSE(rankd::AnswerCipher(kKey, "ctr").encrypt("x"));
}
