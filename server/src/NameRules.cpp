/*
 * Checks nicknames, user names and passwords without keeping any state. Nicknames are decoded from
 * UTF-8 and weighed as they are read, while user names are split at '@' and each side is measured
 * in dot-joined runs. The first character outside the permitted set ends a check with false.
 */
#include "NameRules.h"

namespace rankd {

namespace {

bool isAsciiAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isWordOrHyphen(unsigned char c) { return isAsciiAlnum(c) || c == '_' || c == '-'; }

// Dot-joined non-empty runs; returns the number of runs, 0 when the shape is wrong.
int dotRuns(std::string_view s) {
    int runs = 0;
    std::size_t i = 0;
    while (true) {
        std::size_t start = i;
        while (i < s.size() && isWordOrHyphen(static_cast<unsigned char>(s[i]))) ++i;
        // An empty run means a leading, doubled or trailing dot, or no text at all: "a..b" and
        // "a." both give 0.
        if (i == start) return 0;
        ++runs;
        if (i == s.size()) return runs;
        if (s[i] != '.') return 0;
        ++i;
    }
}

// Decodes one UTF-8 code point at s[i]; false for malformed input.
bool nextCodePoint(std::string_view s, std::size_t& i, char32_t& cp) {
    auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return true;
}

}  // namespace

bool NameRules::nickname(std::string_view utf8, int max) {
    if (utf8.empty()) return false;
    int weight = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        if (!nextCodePoint(utf8, i, cp)) return false;
        bool ok = (cp < 0x80 && isAsciiAlnum(static_cast<unsigned char>(cp))) || (cp >= 0x4E00 && cp <= 0x9FA5);
        if (!ok) return false;
        weight += cp <= 112 ? 1 : 2;
        // With max 14 the cap is 15: seven ideographs and an 'a' weigh 15 and pass, eight
        // ideographs weigh 16 and fail.
        if (weight > max + 1) return false;
    }
    return true;
}

bool NameRules::userName(std::string_view text, std::size_t max) {
    if (text.size() > max) return false;
    auto at = text.find('@');
    if (at == std::string_view::npos) return false;
    // A second '@' ends up in the right-hand part, where no run may hold it, so it is refused
    // there.
    return dotRuns(text.substr(0, at)) >= 1 && dotRuns(text.substr(at + 1)) >= 2;
}

bool NameRules::password(std::string_view text, std::size_t max) {
    if (text.size() < 4 || text.size() > max) return false;
    for (unsigned char c : text) {
        if (!isAsciiAlnum(c)) return false;
    }
    return true;
}

}  // namespace rankd
