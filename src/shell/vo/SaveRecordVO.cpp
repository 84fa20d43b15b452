#include "shell/vo/SaveRecordVO.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "runtime/Base64.h"

namespace shell {

std::string SaveRecordVO::encode() const {
    nlohmann::json j;
    j["gameData"] = gameData;
    j["version"] = version ? nlohmann::json(*version) : nlohmann::json(nullptr);
    if (clickData && !clickData->empty()) j["clickData"] = *clickData;
    return rt::Base64::encode(j.dump());
}

std::optional<SaveRecordVO> SaveRecordVO::decode(const std::string& text) {
    auto bytes = rt::Base64::decode(text);
    if (!bytes) return std::nullopt;
    auto j = nlohmann::json::parse(*bytes, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    SaveRecordVO r;
    if (auto it = j.find("gameData"); it != j.end()) {
        if (!it->is_array()) return std::nullopt;
        for (auto& e : *it) {
            if (!e.is_string() || !splitEntry(e.get<std::string>())) return std::nullopt;
            r.gameData.push_back(e.get<std::string>());
        }
        r.hasGameData = true;
    }
    if (auto it = j.find("version"); it != j.end()) {
        if (it->is_string()) r.version = it->get<std::string>();
        else if (!it->is_null()) return std::nullopt;
    }
    if (auto it = j.find("clickData"); it != j.end()) {
        if (!it->is_array()) return std::nullopt;
        std::vector<int> v;
        for (auto& e : *it) {
            if (!e.is_number_integer()) return std::nullopt;
            v.push_back(e.get<int>());
        }
        r.clickData = std::move(v);
    }
    return r;
}

std::optional<SaveRecordVO::Entry> SaveRecordVO::splitEntry(const std::string& entry) {
    auto a = entry.find('_');
    if (a == std::string::npos) return std::nullopt;
    auto b = entry.find('_', a + 1);
    if (b == std::string::npos) return std::nullopt;
    auto num = [](const std::string& s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && !s.empty();
    };
    Entry e{};
    if (!num(entry.substr(0, a), e.type) || !num(entry.substr(a + 1, b - a - 1), e.id)) return std::nullopt;
    e.text = entry.substr(b + 1);
    return e;
}

}  // namespace shell
