#include <gtest/gtest.h>

#include "NameRules.h"

using rankd::NameRules;

struct Case {
    const char* text;
    bool ok;
};

TEST(NameRules, Nickname) {
    const Case cases[] = {
        {"abcdefghijklmnop", false},         // 16 letters up to 'p' weigh 16
        {"abcdefghijklmno", true},           // 15
        {"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03", true},  // seven ideographs weigh 14
        {"\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b", false},
        {"zzzzzzz", true},
        {"zzzzzzzz", false},                 // 'q'..'z' weigh 2
        {"Mia 2", false},
        {"Mia-2", false},
        {"\xe4\xb8", false},                 // truncated UTF-8
        {"\u9fa6", false},                   // just past the ideograph range
        {"", false},                         // the server also refuses an empty nickname
    };
    for (const auto& c : cases) EXPECT_EQ(NameRules::nickname(c.text), c.ok) << c.text;
}

TEST(NameRules, UserName) {
    const Case cases[] = {
        {"mia.lee@kv.example", true},
        {"a_b-c@x-y.example.org", true},
        {"mia@example", false},
        {"mia@@kv.example", false},
        {".mia@kv.example", false},
        {"mia..lee@kv.example", false},
        {"mia@kv.example.", false},
        {"mi a@kv.example", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NameRules::userName(c.text), c.ok) << c.text;
    std::string longName = std::string(92, 'a') + "@kv.test";  // 100 characters
    EXPECT_TRUE(NameRules::userName(longName));
    EXPECT_FALSE(NameRules::userName("a" + longName));
}

TEST(NameRules, Password) {
    const Case cases[] = {
        {"abc", false}, {"abcd", true}, {"A1b2C3d4e5F6g7H8i9J0", true}, {"A1b2C3d4e5F6g7H8i9J0k", false},
        {"pass!word", false}, {"pass word", false},
    };
    for (const auto& c : cases) EXPECT_EQ(NameRules::password(c.text), c.ok) << c.text;
}
