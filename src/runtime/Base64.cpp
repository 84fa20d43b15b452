/*
 * Converts byte strings to Base64 text and back. Encoding takes three bytes at a time and closes a
 * short tail with '='. Decoding first filters and checks the characters, then unpacks them six
 * bits at a time through a reverse table, which is built at compile time from the encoder's own
 * alphabet so that the two directions agree.
 */
#include "runtime/Base64.h"

#include <array>
#include <cstdint>

namespace rt {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    // -1 marks a byte outside the alphabet. decode tests for a negative entry, so the element type
    // must be signed.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kTable = makeTable();

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }

}  // namespace

std::string Base64::encode(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut from the top into four 6-bit indexes: "Man" is 0x4D616E
        // and gives "TWFu".
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    size_t rest = bytes.size() - i;
    // A single last byte fills two symbols, the second with four zero bits at its end: "M" gives
    // "TQ==".
    if (rest == 1) {
        uint32_t v = uint32_t(p[i]) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::string> Base64::decode(const std::string& text) {
    // Collect the significant characters; '=' may only close the text.
    std::string sym;
    sym.reserve(text.size());
    size_t pad = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++pad;
            continue;
        }
        if (pad > 0 || kTable[static_cast<unsigned char>(c)] < 0) return std::nullopt;
        sym += c;
    }
    if (pad > 2) return std::nullopt;
    size_t rem = sym.size() % 4;
    // One symbol over holds six bits, too few for a byte.
    if (rem == 1) return std::nullopt;
    // Padding, when present, must complete the last quantum exactly; unpadded input is accepted.
    if (pad > 0 && (rem == 0 || rem + pad != 4)) return std::nullopt;

    std::string out;
    out.reserve(sym.size() / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : sym) {
        // Older bits may shift out of the top of acc, since no more than its low 12 bits are read.
        acc = (acc << 6) | uint32_t(kTable[static_cast<unsigned char>(c)]);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((acc >> bits) & 0xff);
        }
    }
    // Leftover bits of a partial quantum must be zero, or the text is not canonical Base64.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace rt
