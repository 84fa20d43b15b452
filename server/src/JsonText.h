#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rankd {

// Writes the hot answers (uploads, rank lists) straight into their text, byte for byte what
// nlohmann::json's compact dump of the same object gives (keys in sorted order, invalid UTF-8
// replaced), without building a document first.
class JsonText {
public:
    static void string(std::string& out, std::string_view s);
    // Integral scores as JSON integers, others as nlohmann writes a double.
    static void score(std::string& out, double s);
    static void integer(std::string& out, std::int64_t v);
    // One rank row: {"isBreaking":..,"playerId":"..","playerName":..,"rank":..,"topScore":..}
    static void entry(std::string& out, std::int64_t playerId, std::string_view name, std::int64_t rank,
                      double score, bool breaking);
};

}  // namespace rankd
