/*
 * Checks both directions of the leaderboard wire format: a request is JSON encrypted with DES
 * under a key, and an answer is picked out of the body by line, unescaped, decrypted and parsed.
 * Most answers are built with rt::Cipher directly, so the codec is measured against the cipher and
 * not just against itself. A body that fails at some stage gives an empty result.
 */
#include <gtest/gtest.h>

#include "rank/protocol/RankCodec.h"
#include "runtime/Cipher.h"

using rank::RankCodec;
using nlohmann::json;

namespace {
const std::string KEY = "20397146";

std::string wrap(const json& answer, const std::string& key = KEY) {
    return *rt::Cipher::encrypt(rt::Cipher::Algo::DES, answer.dump(), key);
}
}  // namespace

TEST(RankCodec, RequestDecryptsToItsJson) {
    const json param = {{"type", 4}, {"begin", 0}, {"end", 19}, {"keyId", "k"}};
    auto content = RankCodec::encode(param, KEY);
    ASSERT_TRUE(content);
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, *content, KEY);
    ASSERT_TRUE(plain);
    // Compared as parsed JSON, so the order of keys in the encrypted text does not matter.
    EXPECT_EQ(json::parse(*plain), param);
}

TEST(RankCodec, InvalidUtf8InATextStillEncodes) {
    // The byte 0xff cannot occur in UTF-8, and nlohmann's dump() throws on it by default, so
    // encode has to deal with it. What the byte becomes is left open.
    auto content = RankCodec::encode({{"playername", std::string("a\xff")}}, KEY);
    ASSERT_TRUE(content);
    EXPECT_TRUE(RankCodec::decode(*content, KEY));
}

// Without a line break the whole body is the answer. With one, the answer is what stands between
// the first and second breaks, so "a\nb\nc" gives b, and an empty second line gives no answer.
TEST(RankCodec, AnswerLineRules) {
    struct Case {
        std::string body;
        std::optional<std::string> line;
    };
    const Case cases[] = {
        {"only", "only"},
        {"notice\nsecond", "second"},
        {"a\nb\nc", "b"},
        {"a\n", std::nullopt},
        {"a\n\nc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(RankCodec::answerLine(c.body), c.line) << c.body;
}

TEST(RankCodec, DecodesOneLineAndTwoLineBodies) {
    const json answer = {{"state", 0}, {"type", 3}, {"rank", 2}};
    EXPECT_EQ(RankCodec::decode(wrap(answer), KEY), answer);
    EXPECT_EQ(RankCodec::decode("Warning: something\n" + wrap(answer), KEY), answer);
    // The trailing break makes the answer the first of two lines, and the second, which would be
    // read, is empty.
    EXPECT_FALSE(RankCodec::decode(wrap(answer) + "\n", KEY));
}

TEST(RankCodec, EscapedSlashesAreRemovedBeforeBase64) {
    // Find an answer whose Base64 holds a slash, then escape every slash as a PHP encoder does.
    std::string body;
    json answer;
    for (int i = 0; i < 200 && body.find('/') == std::string::npos; ++i) {
        answer = {{"state", 0}, {"n", i}};
        body = wrap(answer);
    }
    // With no slash in the body the escaping below would change nothing, and the test would prove
    // nothing.
    ASSERT_NE(body.find('/'), std::string::npos);
    std::string escaped;
    for (char c : body) {
        if (c == '/') escaped += '\\';
        escaped += c;
    }
    EXPECT_EQ(RankCodec::decode(escaped, KEY), answer);
}

TEST(RankCodec, UndecodableBodies) {
    EXPECT_FALSE(RankCodec::decode("not base64 at all!", KEY));
    EXPECT_FALSE(RankCodec::decode(wrap({{"state", 0}}, "11111111"), KEY));  // wrong key
    // Encrypted under the right key, so decryption works and it is the JSON parsing that must
    // fail.
    EXPECT_FALSE(RankCodec::decode(*rt::Cipher::encrypt(rt::Cipher::Algo::DES, "{broken", KEY), KEY));
    EXPECT_FALSE(RankCodec::decode("", KEY));
}

TEST(RankCodec, TextAnswerDecodesAsText) {
    // The plain text is a quoted JSON string: decode accepts a JSON value that is not an object.
    auto v = RankCodec::decode(*rt::Cipher::encrypt(rt::Cipher::Algo::DES, "\"busy\"", KEY), KEY);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, "busy");
}
