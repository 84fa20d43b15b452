/*
 * Splits a body at '&' and each pair at its first '=', then compares the decoded name, so an
 * escaped name still matches.
 */
#include "FormBody.h"

namespace rankd {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<std::string> FormBody::decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2 and 0 + 2 >= 2, so it is
            // refused.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%2B" gives 2 * 16 + 11 = 43, a '+', which does not become a space because each
            // input character is read once.
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> FormBody::field(std::string_view body, std::string_view name) {
    while (!body.empty()) {
        auto amp = body.find('&');
        std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
        auto eq = pair.find('=');
        auto key = decode(pair.substr(0, eq));
        // A name with broken escapes is skipped and the search goes on.
        if (key && *key == name) {
            // A name without '=' has an empty value, unlike a missing field, which gives nullopt.
            return eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1));
        }
    }
    return std::nullopt;
}

}  // namespace rankd
