/*
 * Converts between UTF-8 bytes and code points. The decoder and the validity check apply the same
 * rules, but decode replaces what is malformed and goes on, while valid stops at the first fault.
 * Repair is a decode followed by an encode, skipped for plain ASCII.
 */
#include "runtime/Utf8.h"

#include <algorithm>

namespace rt {

void Utf8::append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // The lead byte takes the high bits and each following byte six more: U+00E9 becomes c3
        // a9.
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

std::vector<char32_t> Utf8::decode(const std::string& s) {
    std::vector<char32_t> out;
    // Each code point uses at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int len = 0;
        char32_t cp = 0, min = 0;
        // Leads c0 and c1 could only start overlong forms and f5 upwards only values past
        // U+10FFFF, so they keep len 0.
        if (c >= 0xc2 && c <= 0xdf) { len = 2; cp = c & 0x1f; min = 0x80; }
        else if (c >= 0xe0 && c <= 0xef) { len = 3; cp = c & 0x0f; min = 0x800; }
        else if (c >= 0xf0 && c <= 0xf4) { len = 4; cp = c & 0x07; min = 0x10000; }
        if (len == 0) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        int j = 1;
        for (; j < len && i + j < n; ++j) {
            unsigned char d = static_cast<unsigned char>(s[i + j]);
            if ((d & 0xc0) != 0x80) break;
            // For e2 82 ac, cp goes from 2 to 0x82 to 0x20ac.
            cp = (cp << 6) | (d & 0x3f);
        }
        if (j < len || cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(REPLACEMENT);
            // Skips only the bytes that fitted: e2 82 41 gives one replacement, then 41 is read
            // afresh as A.
            i += std::max(1, j);
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string Utf8::encode(const std::vector<char32_t>& cps, std::size_t from, std::size_t to) {
    std::string out;
    // The default end, npos, is cut to the size here; a start at or past the end gives an empty
    // string.
    to = std::min(to, cps.size());
    for (std::size_t i = from; i < to; ++i) append(out, cps[i]);
    return out;
}

bool Utf8::valid(const std::string& s) {
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        char32_t cp = 0, min = 0;
        if (c >= 0xc2 && c <= 0xdf) { len = 2; cp = c & 0x1f; min = 0x80; }
        else if (c >= 0xe0 && c <= 0xef) { len = 3; cp = c & 0x0f; min = 0x800; }
        else if (c >= 0xf0 && c <= 0xf4) { len = 4; cp = c & 0x07; min = 0x10000; }
        // A sequence cut off by the end of the string fails here, before its missing bytes are
        // read.
        if (len == 0 || i + len > n) return false;
        for (std::size_t j = 1; j < len; ++j) {
            unsigned char d = static_cast<unsigned char>(s[i + j]);
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

std::string Utf8::repair(const std::string& s) {
    bool ascii = std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? s : encode(decode(s));
}

}  // namespace rt
