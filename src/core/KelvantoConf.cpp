/*
 * Gathers server addresses from the command line, the environment and settings files, and answers
 * lookups by fixed precedence. File lines and command-line values go into separate maps, so it
 * does not matter which is filled first; among files, the later one replaces a key's entry. A
 * stored empty value still counts as an entry and ends the lookup, unlike a missing one.
 */
#include "core/KelvantoConf.h"

#include <cstdlib>
#include <fstream>

#include "runtime/Log.h"

namespace core {

namespace {

// loadFile matches against this list, so a new Key needs an entry here as well as in keyName and
// envName, or its lines are logged as unknown.
constexpr KelvantoConf::Key kKeys[] = {KelvantoConf::Key::RankUrl, KelvantoConf::Key::ParamsUrl,
                                       KelvantoConf::Key::AdsUrl};

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Blank text returns here, so the length below is computed from two valid positions: "  a b\r"
    // gives b = 2, e = 4 and a length of 3.
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

const char* KelvantoConf::keyName(Key k) {
    switch (k) {
        case Key::RankUrl: return "rank_url";
        case Key::ParamsUrl: return "params_url";
        case Key::AdsUrl: return "ads_url";
    }
    return "";
}

const char* KelvantoConf::envName(Key k) {
    switch (k) {
        case Key::RankUrl: return "KV_RANK_URL";
        case Key::ParamsUrl: return "KV_PARAMS_URL";
        case Key::AdsUrl: return "KV_ADS_URL";
    }
    return "";
}

std::vector<std::string> KelvantoConf::standardFiles() {
    std::vector<std::string> out{"/etc/kelvanto/" + FILE_NAME};
    // A relative or empty XDG_CONFIG_HOME counts as unset and falls through to HOME.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') {
        out.push_back(std::string(x) + "/kelvanto/" + FILE_NAME);
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        out.push_back(std::string(h) + "/.config/kelvanto/" + FILE_NAME);
    }
    return out;
}

bool KelvantoConf::validUrl(const std::string& value) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s = scheme;
        if (value.size() > s.size() && value.compare(0, s.size(), s) == 0) {
            return value.find_first_of(" \t\r\n") == std::string::npos;
        }
    }
    return false;
}

void KelvantoConf::loadFiles(const std::vector<std::string>& files) {
    for (const auto& f : files) loadFile(f);
}

void KelvantoConf::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return;  // no file of this kind here: nothing to take from it
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // Splits at the first '=', so "k = a=b" gives the value "a=b".
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            rt::Log::print(where + "expected key = value; line left out");
            continue;
        }
        const std::string key = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
        bool known = false;
        for (Key k : kKeys) {
            if (key != keyName(k)) continue;
            known = true;
            // An empty value is stored to cancel an earlier file's address; a refused one leaves
            // the earlier entry standing.
            if (value.empty() || validUrl(value)) fromFiles_[k] = value;
            else rt::Log::print(where + key + " is not an http or https URL; line left out");
        }
        if (!known) rt::Log::print(where + "unknown setting \"" + key + "\"; line left out");
    }
}

bool KelvantoConf::setFromCommandLine(Key k, const std::string& value, std::string& error) {
    if (!value.empty() && !validUrl(value)) {
        error = std::string("--") + keyName(k) + " wants an http or https URL";
        // The message names the option as typed: rank_url becomes --rank-url.
        for (auto& c : error) c = c == '_' ? '-' : c;
        return false;
    }
    fromCommandLine_[k] = value;
    return true;
}

std::string KelvantoConf::get(Key k) const {
    if (auto it = fromCommandLine_.find(k); it != fromCommandLine_.end()) return it->second;
    // An empty variable counts as unset, so it cannot cancel an address from the files.
    if (const char* v = std::getenv(envName(k)); v && *v) return v;
    if (auto it = fromFiles_.find(k); it != fromFiles_.end()) return it->second;
    return {};
}

}  // namespace core
