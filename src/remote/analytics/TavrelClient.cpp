/*
 * Holds the online parameters as a map of text, filled from the kept file at start and replaced by
 * a successful fetch. Both sources go through parse(), and fetched_ marks that fresh values have
 * arrived. Failed fetches leave the held values as they were.
 */
#include "remote/analytics/TavrelClient.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/KelvantoConf.h"
#include "runtime/Log.h"
#include "runtime/Runtime.h"

namespace remote {

TavrelClient::TavrelClient() {
    source = core::KelvantoConf::I().paramsUrl();
}

void TavrelClient::startWithAppkey(const std::string& key, const std::string& ch) {
    ++starts;
    appKey = key;
    channel = ch;
    // The last fetched file, until a fresh one arrives.
    cache_.load([this](const std::string& text) {
        std::map<std::string, std::string> v;
        // Fetched or held values are newer than the kept file, so a file read that finishes late
        // must not replace them.
        if (fetched_) return;
        if (parse(text, v)) values_ = std::move(v);
        else rt::Log::print("TavrelClient: the kept parameter file does not parse; ignored");
    });
}

void TavrelClient::updateOnlineConfig() {
    ++fetches;
    if (source.empty() || !rt::Runtime::exists()) return;
    if (source.rfind("http://", 0) != 0 && source.rfind("https://", 0) != 0) {
        rt::Log::print("TavrelClient: parameter source is not an http or https URL; nothing fetched");
        return;
    }
    rt::Log::print("TavrelClient: GET " + source);
    fetch_ = rt::Runtime::current().http().get(
        source,
        [this](const rt::HttpClient::Response& r) {
            fetch_.reset();
            std::map<std::string, std::string> v;
            if (r.status != 200) return rt::Log::print("TavrelClient: parameters: HTTP " + std::to_string(r.status));
            // Parsing goes into a local map, so a bad answer touches neither the held values nor
            // the cache.
            if (!parse(r.body, v)) return rt::Log::print("TavrelClient: the parameter file is not a JSON object");
            values_ = std::move(v);
            fetched_ = true;
            cache_.save(r.body);
        },
        [this](const std::string& why) {
            fetch_.reset();
            rt::Log::print("TavrelClient: parameters not fetched: " + why);
        },
        TIMEOUT_MS, MAX_BYTES);
}

std::string TavrelClient::getConfigParams(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    // The default stands in only for a missing key; a key held with empty text returns that empty
    // text.
    return it == values_.end() ? def : it->second;
}

bool TavrelClient::parse(const std::string& text, std::map<std::string, std::string>& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    out.clear();
    for (auto& [k, v] : j.items()) {
        // Strings are taken without their JSON quotes, which dump() would add; true becomes "true"
        // and 5 becomes "5".
        if (v.is_string()) out[k] = v.get<std::string>();
        else if (v.is_boolean() || v.is_number()) out[k] = v.dump();
        // arrays, objects and null are not parameters
    }
    return true;
}

void TavrelClient::hold(std::map<std::string, std::string> values) {
    values_ = std::move(values);
    // Keeps a later cache load from overwriting these values.
    fetched_ = true;
}

}  // namespace remote
