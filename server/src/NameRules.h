#pragma once
#include <string_view>

namespace rankd {

// The input rules the client checks before sending; the server checks them again because any
// program can post to it.
class NameRules {
public:
    // ASCII letters and digits and CJK ideographs U+4E00..U+9FA5; characters above 'p' weigh 2;
    // the weighted length may reach max + 1. The server also refuses an empty nickname.
    static bool nickname(std::string_view utf8, int max = 14);
    // E-mail shape: word runs (letters, digits, '_', '-') joined by dots, '@', then at least two
    // dot-joined runs; at most max characters.
    static bool userName(std::string_view text, std::size_t max = 100);
    // 4..max ASCII letters and digits.
    static bool password(std::string_view text, std::size_t max = 20);
};

}  // namespace rankd
