/*
 * Appends JSON pieces to a string the caller owns. entry() builds one rank row from fixed key text
 * and the writers for text, integers and scores; each of them appends to the end of the same
 * buffer, so the order of the calls is the order in the output. Text that needs no escaping is
 * copied, other text goes through nlohmann::json.
 */
#include "JsonText.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace rankd {

namespace {

// True when `s` is well-formed UTF-8 (no overlongs, surrogates or code points past U+10FFFF)
// with nothing JSON must escape, so it can be copied as it stands.
bool plain(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') return false;
            ++p;
            continue;
        }
        std::size_t n;
        std::uint32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // The sequence needs its lead byte plus n more: a 3-byte character has n = 2, so with 2
        // bytes left it is cut short and p[2] must not be read.
        if (static_cast<std::size_t>(end - p) <= n) return false;
        for (std::size_t i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (p[i] & 0x3Fu);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

}  // namespace

void JsonText::string(std::string& out, std::string_view s) {
    if (plain(s)) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // Escapes and broken bytes are rare in names: the library's own writer decides them.
    out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonText::integer(std::string& out, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void JsonText::score(std::string& out, double s) {
    // Below 2^53 a double holds whole numbers exactly. NaN fails the first test and infinity the
    // second, so neither reaches the cast.
    if (s == std::floor(s) && std::fabs(s) < 9007199254740992.0) return integer(out, static_cast<std::int64_t>(s));
    out += nlohmann::json(s).dump();
}

void JsonText::entry(std::string& out, std::int64_t playerId, std::string_view name, std::int64_t rank, double score,
                     bool breaking) {
    out += breaking ? R"({"isBreaking":true,"playerId":")" : R"({"isBreaking":false,"playerId":")";
    integer(out, playerId);
    out += R"(","playerName":)";
    string(out, name);
    out += R"(,"rank":)";
    integer(out, rank);
    out += R"(,"topScore":)";
    // The parameter `score` hides the method of that name, hence the qualified call.
    JsonText::score(out, score);
    out += '}';
}

}  // namespace rankd
