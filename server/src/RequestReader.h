#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace rankd {

// Typed access to the members of one decoded request. A missing member, a member of the wrong
// type or a value out of range throws RankError(1003).
class RequestReader {
public:
    explicit RequestReader(const nlohmann::json& request) : request_(request) {}

    // A JSON number with an integral value (3 and 3.0, not "3") within [min, max].
    std::int64_t integer(const char* name, std::int64_t min = INT64_MIN / 2, std::int64_t max = INT64_MAX / 2) const;
    // A finite JSON number with |value| <= limit.
    double number(const char* name, double limit) const;
    bool boolean(const char* name) const;
    // A JSON string of at most maxBytes bytes of UTF-8.
    const std::string& text(const char* name, std::size_t maxBytes) const;

private:
    const nlohmann::json& member(const char* name) const;
    const nlohmann::json& request_;
};

}  // namespace rankd
