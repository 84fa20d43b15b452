/*
 * Looks up a member of the request by name, checks its JSON type first and its range second, and
 * converts it only when both hold. All getters go through member(), so every refusal is the same
 * RankError.
 */
#include "RequestReader.h"

#include <cmath>

#include "RankError.h"

namespace rankd {

const nlohmann::json& RequestReader::member(const char* name) const {
    auto it = request_.find(name);
    if (it == request_.end()) throw RankError(code::InvalidRequest);
    return *it;
}

std::int64_t RequestReader::integer(const char* name, std::int64_t min, std::int64_t max) const {
    const auto& v = member(name);
    std::int64_t out = 0;
    // The library also reports unsigned numbers as integers, hence the second test. Its parser
    // stores 3 as unsigned and -3 as signed.
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        out = v.get<std::int64_t>();
    } else if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // Checked before the cast, which would turn a value of 2^63 or more into a negative
        // number.
        if (u > static_cast<std::uint64_t>(max)) throw RankError(code::InvalidRequest);
        out = static_cast<std::int64_t>(u);
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        // Compare in double before converting: out-of-range conversions are undefined.
        if (!std::isfinite(d) || d != std::floor(d) || d < double(min) || d > double(max)) {
            throw RankError(code::InvalidRequest);
        }
        out = static_cast<std::int64_t>(d);
    } else {
        throw RankError(code::InvalidRequest);
    }
    // Needed after the float branch too: the default max, 2^62 - 1, rounds up to 2^62 as a double,
    // so 2^62 sent as a float passes there and is refused here.
    if (out < min || out > max) throw RankError(code::InvalidRequest);
    return out;
}

double RequestReader::number(const char* name, double limit) const {
    const auto& v = member(name);
    if (!v.is_number()) throw RankError(code::InvalidRequest);
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) throw RankError(code::InvalidRequest);
    return d;
}

bool RequestReader::boolean(const char* name) const {
    const auto& v = member(name);
    if (!v.is_boolean()) throw RankError(code::InvalidRequest);
    return v.get<bool>();
}

const std::string& RequestReader::text(const char* name, std::size_t maxBytes) const {
    const auto& v = member(name);
    if (!v.is_string()) throw RankError(code::InvalidRequest);
    // The reference points into the request, so it is valid only as long as the request is.
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() > maxBytes) throw RankError(code::InvalidRequest);
    return s;
}

}  // namespace rankd
