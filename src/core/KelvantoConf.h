#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Single.h"

namespace core {

// Where the app finds its servers: the plain settings file kelvanto.conf ("key = value" lines,
// "#" starts a comment line), system-wide in /etc/kelvanto/ and the user's own in
// $XDG_CONFIG_HOME/kelvanto/ (default ~/.config/kelvanto/), which wins key by key. The command line
// (--rank-url, --params-url, --ads-url) wins over both, and the environment variables
// KV_RANK_URL, KV_PARAMS_URL and KV_ADS_URL, which tests set, sit between the two. A value is an
// http or https URL; an empty one (in the user's file, say) means "none". No address at all: no
// leaderboard, no parameter file, no house ads.
class KelvantoConf : public Single<KelvantoConf> {
public:
    static inline const std::string FILE_NAME = "kelvanto.conf";
    enum class Key { RankUrl, ParamsUrl, AdsUrl };
    static const char* keyName(Key k);  // "rank_url", ...
    static const char* envName(Key k);  // "KV_RANK_URL", ...

    // The files in the order they are read: the system's, then the user's.
    static std::vector<std::string> standardFiles();
    // Reads the files, each over the ones before; a missing file is skipped, a bad line is logged
    // with its file and line number and left out.
    void loadFiles(const std::vector<std::string>& files);
    // A value from the command line; false (and why) when it is not an http or https URL.
    bool setFromCommandLine(Key k, const std::string& value, std::string& error);

    // The address in force: command line, environment, the files; "" for none.
    std::string get(Key k) const;
    std::string rankUrl() const { return get(Key::RankUrl); }
    std::string paramsUrl() const { return get(Key::ParamsUrl); }
    std::string adsUrl() const { return get(Key::AdsUrl); }

    static bool validUrl(const std::string& value);

private:
    void loadFile(const std::string& path);
    std::map<Key, std::string> fromFiles_;
    std::map<Key, std::string> fromCommandLine_;
};

}  // namespace core
