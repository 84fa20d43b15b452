/*
 * Keeps the online parameters as plain fields that start with built-in defaults. init() starts the
 * analytics client and its download, but reads nothing; configParamsUpdateSuccess() is the
 * separate step that copies the client's held values into the fields and then notifies. Each read
 * passes the field's present value as the default, so an absent key changes nothing. Channel
 * overrides come after the general flags, and the advertisement settings are read last, if
 * advertisements are still on.
 */
#include "remote/manager/RemoteParamsManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/Chance.h"
#include "remote/analytics/TavrelClient.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"

namespace remote {

namespace {

// Returns at least one piece, even for an empty text, so callers may use element 0 without a test.
// A separator at the end adds an empty last piece.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        auto at = s.find(sep, from);
        out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return out;
        from = at + sep.size();
    }
}

std::string trimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

TavrelClient& client() { return TavrelClient::I(); }

}  // namespace

int RemoteParamsManager::toInt(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be a finite number: "12.9" gives 12 and "-3.7" gives -3, while "12abc"
    // and "inf" give 0.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return 0;
    const double cut = std::trunc(v);
    // Converting a double outside the int range is undefined, so such values become 0;
    // "3000000000" is one.
    if (cut > 2147483647.0 || cut < -2147483648.0) return 0;
    return static_cast<int>(cut);
}

void RemoteParamsManager::init(const std::string& key) {
    if (!rt::Runtime::exists() || hasInit_) return;
    const auto& profile = rt::Runtime::current().device().profile();
    // hasInit_ stays false here, which turns configParamsUpdateSuccess() and the resume, pause and
    // exit calls into no-ops.
    if (profile.IS_PC || !profile.ANDROID) return;
    hasInit_ = true;
    auto& c = client();
    // The client gets the part of the channel id before the dot, "baidu" for "baidu.280", whereas
    // the override lines are matched against the full id.
    c.startWithAppkey(key, channelName());
    c.resume();
    c.updateOnlineConfig();
}

void RemoteParamsManager::readFlag(const char* key, bool& field) {
    // Any text other than exactly "true" reads as false, "1" and "TRUE" included.
    field = client().getConfigParams(key, field ? "true" : "false") == "true";
}
void RemoteParamsManager::readInt(const char* key, int& field) {
    // An absent key keeps the field, but a text that is not a number sets it to 0, not to the
    // default.
    field = toInt(client().getConfigParams(key, std::to_string(field)));
}
void RemoteParamsManager::readText(const char* key, std::string& field) { field = client().getConfigParams(key, field); }

// "channel_true" lines: the first line of this channel decides.
void RemoteParamsManager::overrideFlag(const char* key, bool& field) {
    // "null" stands for an absent key here, so the flag keeps its general value.
    const std::string text = client().getConfigParams(key, "null");
    if (text == "null") return;
    for (const auto& line : split(text, "\n")) {
        auto f = split(line, "_");
        if (f[0] != platform) continue;
        // With platform "baidu.280", the line "baidu.280_true" sets the flag; a line with no value
        // or another one clears it.
        field = f.size() > 1 && f[1] == "true";
        return;
    }
}

// Reads lines such as "baidu.280=banner_gdt;full_baidu". The first line for this channel or for
// "all" decides, so a channel's own line must stand before the "all" line to take effect.
void RemoteParamsManager::readAdNetworks() {
    for (const auto& line : split(client().getConfigParams("adsCpmfogMultiPlatform", "null"), "\n")) {
        if (line == "null") continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string who = line.substr(0, eq);
        if (who != platform && who != "all") continue;
        for (const auto& entry : split(line.substr(eq + 1), ";")) {
            auto f = split(entry, "_");
            const std::string network = f.size() > 1 ? f[1] : "";
            // The banner network is taken as written, and an unknown name later finds no client.
            // An unknown full-screen network falls back to "baidu".
            if (f[0] == "banner") bannerConfig = network;
            else if (f[0] == "full") fullConfig = network == "baidu" || network == "gdt" ? network : "baidu";
        }
        return;
    }
}

// Each line is a key group with its weight after "="; one group is drawn by weight. The two lists
// grow together, so the drawn index fits both, and a negative index keeps the present group.
void RemoteParamsManager::readGdtKeys() {
    const std::string text = client().getConfigParams("gdtKeys", "null");
    if (text == "null") return;
    std::vector<std::string> groups, weights;
    for (const auto& line : split(text, "\n")) {
        auto f = split(line, "=");
        groups.push_back(f[0]);
        weights.push_back(f.size() > 1 ? f[1] : "");
    }
    const int pick = core::Chance::getProbability(weights);
    if (pick >= 0) gdtKeyGroup = groups[static_cast<std::size_t>(pick)];
}

void RemoteParamsManager::configParamsUpdateSuccess() {
    if (!hasInit_) return;
    readFlag("isShowAd", isShowAd);
    readText("itunesDeveloperUrl", itunesDeveloperUrl);
    readInt("bannerDelay", bannerDelay);
    readInt("fullAdDelay", fullAdDelay);
    readInt("showAdPerWhenBack", showAdPerWhenBack);
    readInt("showAdPerWhenFinGame", showAdPerWhenFinGame);
    readInt("showAdPerWhenPause", showAdPerWhenPause);
    readFlag("isShowMore", isShowMore);
    readFlag("fixGame", fixGame);
    readInt("spreadCountPerDay", spreadCountPerDay);
    readText("spread", spread);
    readFlag("useRank", useRank);
    // The overrides must follow the general flags, which would otherwise overwrite them, and
    // precede the isShowAd test below.
    overrideFlag("isShowAdMultiPlatform", isShowAd);
    overrideFlag("isShowMoreMultiPlatform", isShowMore);
    fixGame = isShowMore;
    if (isShowAd) {
        readText("baiduKeyGroup1", baiduKeyGroup1);
        readText("baiduKeyGroup2", baiduKeyGroup2);
        readInt("baiduKeyGroup2Per", baiduKeyGroup2Per);
        readAdNetworks();
        if (bannerConfig == "gdt" || fullConfig == "gdt") readGdtKeys();
    }
    // Sent after all fields are set, so the receiver can read them at once; it is sent with
    // advertisements off as well.
    if (auto ready = onParamsUpdate) ready();
}

void RemoteParamsManager::onResume() {
    if (hasInit_) client().resume();
}
void RemoteParamsManager::onPause() {
    if (hasInit_) client().pause();
}
void RemoteParamsManager::onKillProcessOrExit() {
    if (hasInit_) client().exit();
}

}  // namespace remote
