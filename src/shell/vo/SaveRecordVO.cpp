/*
 * Turns a save record into Base64 text and back. Decoding passes the text through Base64, then
 * JSON, then an object check, and the first failure returns no record. After that each known key
 * is read on its own, so a missing key just leaves its default, while list entries are judged
 * singly and a refused one leaves only its position in dropped.
 */
#include "shell/vo/SaveRecordVO.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "remote/manager/DelayClickManager.h"
#include "runtime/Base64.h"

namespace shell {

std::string SaveRecordVO::encode() const {
    nlohmann::json j;
    j["gameData"] = gameData;
    j["version"] = version ? nlohmann::json(*version) : nlohmann::json(nullptr);
    if (clickData && !clickData->empty()) j["clickData"] = *clickData;
    return rt::Base64::encode(j.dump());
}

std::optional<SaveRecordVO> SaveRecordVO::decode(const std::string& text, std::string* why) {
    auto reject = [why](const char* reason) -> std::optional<SaveRecordVO> {
        if (why) *why = reason;
        return std::nullopt;
    };
    auto bytes = rt::Base64::decode(text);
    if (!bytes) return reject("not Base64");
    // The false argument turns parse exceptions off, so bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(*bytes, nullptr, false);
    if (j.is_discarded()) return reject("not JSON");
    if (!j.is_object()) return reject("wrong member type: not an object");
    SaveRecordVO r;
    if (auto it = j.find("gameData"); it != j.end()) {
        if (!it->is_array()) return reject("wrong member type: gameData");
        std::size_t i = 0;
        for (auto& e : *it) {
            // splitEntry serves only as a test here; the entry is stored whole, so encode writes
            // it back unchanged.
            if (e.is_string() && splitEntry(e.get<std::string>())) r.gameData.push_back(e.get<std::string>());
            else r.dropped.push_back("gameData[" + std::to_string(i) + "]");
            ++i;
        }
        r.hasGameData = true;
    }
    if (auto it = j.find("version"); it != j.end()) {
        if (it->is_string()) r.version = it->get<std::string>();
        else if (!it->is_null()) return reject("wrong member type: version");
    }
    if (auto it = j.find("clickData"); it != j.end()) {
        if (!it->is_array()) return reject("wrong member type: clickData");
        std::vector<int> v;
        std::size_t i = 0;
        for (auto& e : *it) {
            const std::string at = "clickData[" + std::to_string(i++) + "]";
            // Read wide, so a huge number is out of range instead of wrapping into it.
            long long ms = -1;
            // The parser stores non-negative integers as unsigned, so ordinary times take the
            // second branch. Other values, such as 12.5 or a string, keep -1 for the range test.
            if (e.is_number_integer() && !e.is_number_unsigned()) ms = e.get<long long>();
            else if (e.is_number_unsigned())
                if (auto u = e.get<unsigned long long>(); u <= static_cast<unsigned long long>(remote::DelayClickManager::MAX_SAMPLE))
                    ms = static_cast<long long>(u);
            if (ms < remote::DelayClickManager::MIN_SAMPLE || ms > remote::DelayClickManager::MAX_SAMPLE) {
                r.dropped.push_back(at);
                continue;
            }
            v.push_back(static_cast<int>(ms));
        }
        // Refused entries are already gone, so 14 good ones lose their first 3 and the last 11
        // stay.
        if (v.size() > CLICKS_KEPT) v.erase(v.begin(), v.end() - static_cast<std::ptrdiff_t>(CLICKS_KEPT));
        r.clickData = std::move(v);
    }
    return r;
}

std::optional<SaveRecordVO::Entry> SaveRecordVO::splitEntry(const std::string& entry) {
    auto a = entry.find('_');
    if (a == std::string::npos) return std::nullopt;
    auto b = entry.find('_', a + 1);
    if (b == std::string::npos) return std::nullopt;
    // The whole piece must be a number that fits an int: "12x", "+3" and an empty piece fail, "-3"
    // passes.
    auto num = [](const std::string& s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    };
    Entry e{};
    if (!num(entry.substr(0, a), e.type) || !num(entry.substr(a + 1, b - a - 1), e.id)) return std::nullopt;
    // "1_25_a_b" gives type 1, id 25 and text "a_b"; "1_25_" passes with an empty text.
    e.text = entry.substr(b + 1);
    return e;
}

}  // namespace shell
