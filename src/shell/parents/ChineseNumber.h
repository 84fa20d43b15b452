#pragma once
#include <optional>
#include <string>

namespace shell {

// Whole numbers 0 to 9999 written in Chinese words as a grown-up reads them: 307 三百零七,
// 14 十四, 1010 一千零一十, 40 四十.
class ChineseNumber {
public:
    static std::string words(int n);
    // The number the words say; none for anything else (digits included).
    static std::optional<int> parse(const std::string& text);
};

}  // namespace shell
