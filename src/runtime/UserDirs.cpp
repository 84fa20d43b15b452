/*
 * Looks up one of the user's desktop folders in user-dirs.dirs and makes sure it exists. The
 * one-argument find reads the environment and hands over to the other, which runs valueOf on each
 * line, then checks, creates and tidies the path. Failures come back as an empty string, not an
 * exception.
 */
#include "runtime/UserDirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace rt {

namespace {
namespace fs = std::filesystem;

// The quoted value of a `XDG_<KEY>_DIR="..."` line, with a leading $HOME replaced.
bool valueOf(const std::string& line, const std::string& key, const std::string& home, std::string& out) {
    const std::string head = "XDG_" + key + "_DIR=";
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, head.size(), head) != 0) return false;
    i += head.size();
    if (i >= line.size() || line[i] != '"') return false;
    const size_t end = line.find('"', i + 1);
    if (end == std::string::npos) return false;
    std::string v = line.substr(i + 1, end - i - 1);
    // With home /home/user, $HOME/Pictures becomes /home/user/Pictures; substr(5) drops the five
    // characters of $HOME.
    if (v.rfind("$HOME", 0) == 0) {
        if (home.empty()) return false;
        v = home + v.substr(5);
    }
    if (v.empty() || v[0] != '/') return false;  // only absolute or $HOME-relative paths are valid
    out = v;
    return true;
}
}  // namespace

std::string UserDirs::find(const std::string& key, const std::string& home, const std::string& configHome) {
    const fs::path config = !configHome.empty() ? fs::path(configHome)
                            : !home.empty()     ? fs::path(home) / ".config"
                                                : fs::path();
    if (config.empty()) return {};
    std::ifstream in(config / "user-dirs.dirs");
    std::string line, dir;
    // valueOf stands first in the || so that it runs even after a match. It writes dir only on
    // success, so a malformed later line leaves the earlier value.
    bool found = false;
    while (std::getline(in, line)) found = valueOf(line, key, home, dir) || found;  // the last line wins
    if (!found) return {};
    std::error_code ec;
    const fs::path p = fs::path(dir).lexically_normal();
    if (!home.empty() && fs::equivalent(p, fs::path(home), ec)) return {};
    if (!fs::is_directory(p, ec)) {
        // The return value is no use here, as it is also false for a folder that already exists;
        // the disk is asked again instead.
        fs::create_directories(p, ec);
        if (!fs::is_directory(p, ec)) return {};
    }
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string UserDirs::find(const std::string& key) {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    return find(key, home ? home : "", config ? config : "");
}

}  // namespace rt
