/*
 * Turns JSON values of uncertain type into ints, doubles, texts and flags. toInt() handles
 * integers directly and sends everything else through toNumber(), which passes text to
 * parseNumber(); clampInt() then brings the result into the int range.
 */
#include "rank/records/RecordFields.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace rank {

namespace {
double parseNumber(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;  // empty text counts as zero
    size_t e = s.find_last_not_of(" \t\r\n");
    std::string t = s.substr(b, e - b + 1);
    char* end = nullptr;
    double d = std::strtod(t.c_str(), &end);
    // The whole trimmed text must parse: " 42 " gives 42, but "42abc" stops early and gives 0.
    if (end != t.c_str() + t.size()) return 0;
    return d;
}
int clampInt(double d) {
    if (!std::isfinite(d)) return 0;
    d = std::trunc(d);
    // Casting a double outside the int range is undefined, so the limits are tested first: 3e9
    // gives 2147483647, while -2.9 was truncated to -2.
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}
}  // namespace

double RecordFields::toNumber(const nlohmann::json& v) {
    double d = 0;
    if (v.is_number())
        d = v.get<double>();
    else if (v.is_boolean())
        d = v.get<bool>() ? 1 : 0;
    else if (v.is_string())
        d = parseNumber(v.get<std::string>());
    // strtod also accepts "inf" and "nan"; both become 0 here.
    return std::isfinite(d) ? d : 0;
}

int RecordFields::toInt(const nlohmann::json& v) {
    if (v.is_number_integer()) {
        auto i = v.get<long long>();
        if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(i);
    }
    return clampInt(toNumber(v));
}

std::string RecordFields::toText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool RecordFields::toFlag(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        return !s.empty() && s != "0" && s != "false";
    }
    // Objects and arrays count as true, even empty ones.
    return !v.is_null();
}

}  // namespace rank
