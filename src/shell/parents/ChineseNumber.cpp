#include "shell/parents/ChineseNumber.h"

#include <array>

namespace shell {

namespace {
const std::array<const char*, 10> DIGITS = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
struct Unit {
    const char* word;
    int value;
};
const std::array<Unit, 3> UNITS = {{{"千", 1000}, {"百", 100}, {"十", 10}}};
}  // namespace

std::string ChineseNumber::words(int n) {
    if (n < 0 || n > 9999) return {};
    if (n == 0) return DIGITS[0];
    std::string out;
    bool gap = false;  // a zero place since the last spoken digit
    for (const auto& u : UNITS) {
        const int d = n / u.value % 10;
        if (d == 0) {
            if (!out.empty()) gap = true;
            continue;
        }
        if (gap) out += DIGITS[0];
        gap = false;
        // 10 to 19 alone are said 十, 十一 ...; after a higher place the one is spoken (一百一十).
        if (!(u.value == 10 && d == 1 && out.empty())) out += DIGITS[d];
        out += u.word;
    }
    const int ones = n % 10;
    if (ones) {
        if (gap) out += DIGITS[0];
        out += DIGITS[ones];
    }
    return out;
}

std::optional<int> ChineseNumber::parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // Read character by character (each is three bytes of UTF-8), then check by writing it back:
    // only the one spelling words() gives is taken.
    int total = 0, digit = -1;
    for (std::size_t i = 0; i < text.size();) {
        const std::string ch = text.substr(i, 3);
        i += 3;
        int d = -1;
        for (int k = 0; k < 10; ++k)
            if (ch == DIGITS[k]) d = k;
        if (d >= 0) {
            digit = d;
            continue;
        }
        int unit = 0;
        for (const auto& u : UNITS)
            if (ch == u.word) unit = u.value;
        if (!unit) return std::nullopt;
        total += (digit < 0 ? 1 : digit) * unit;
        digit = -1;
    }
    if (digit > 0) total += digit;
    if (total > 9999 || words(total) != text) return std::nullopt;
    return total;
}

}  // namespace shell
