#include <gtest/gtest.h>

#include <string>

#include "runtime/Utf8.h"

TEST(Utf8, ValidAcceptsWellFormedTextOnly) {
    struct Case {
        std::string text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii\t\n", true},
        {"成语打地鼠", true},
        {"\xf0\x9f\x90\xa2", true},       // a four-byte character
        {"\xef\xbf\xbd", true},           // U+FFFD written on purpose is text
        {"\xff", false},                  // never a UTF-8 byte
        {"\xc0\xaf", false},              // overlong '/'
        {"\xe6\x88", false},              // cut short at the end
        {"\xe6\x88x", false},             // cut short in the middle
        {"\xed\xa0\x80", false},          // a surrogate
        {"\xf4\x90\x80\x80", false},      // past U+10FFFF
        {"名字\x80", false},              // a stray continuation byte
    };
    for (const auto& c : cases) EXPECT_EQ(rt::Utf8::valid(c.text), c.valid) << testing::PrintToString(c.text);
}
