#pragma once
#include <string>
#include <vector>

namespace rt {

// UTF-8 as the text and art code need it: any bytes decode, each malformed sequence (stray or
// missing continuation bytes, overlong forms, surrogates, values past U+10FFFF) read as one U+FFFD.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xfffd;
    static std::vector<char32_t> decode(const std::string& s);
    static void append(std::string& out, char32_t cp);
    static std::string encode(const std::vector<char32_t>& cps, std::size_t from = 0,
                              std::size_t to = std::string::npos);
    static std::string repair(const std::string& s);  // valid UTF-8, unchanged when it already was
    static bool valid(const std::string& s);          // well-formed: no overlong, surrogate or cut sequence
};

}  // namespace rt
