/*
 * Splits a text line at each "||" into a record and writes it to out only once the id has proved
 * to be a whole number.
 */
#include "spread/vo/SpreadVO.h"

#include <charconv>
#include <vector>

namespace spread {

namespace {
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
}  // namespace

bool SpreadVO::parse(const std::string& raw, SpreadVO& out) {
    const std::string line = trim(raw);
    std::vector<std::string> f;
    for (std::size_t from = 0;;) {
        auto at = line.find("||", from);
        f.push_back(line.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 2;
    }
    // Makes f[0] to f[3] valid: "7||Foo" becomes "7", "Foo", "", "", while a fifth field is
    // ignored.
    f.resize(std::max<std::size_t>(f.size(), 4));
    const std::string id = trim(f[0]);
    int v = 0;
    auto [p, ec] = std::from_chars(id.data(), id.data() + id.size(), v);
    // from_chars stops at the first character that does not fit, so the end check is what rejects
    // "12a".
    if (id.empty() || ec != std::errc() || p != id.data() + id.size()) return false;
    out = SpreadVO{v, f[1], trim(f[2]), trim(f[3])};
    return true;
}

}  // namespace spread
