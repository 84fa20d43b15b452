#pragma once
#include <cstddef>
#include <map>
#include <string>

#include "core/Single.h"
#include "core/TextFile.h"
#include "runtime/HttpClient.h"

namespace remote {

// The analytics client with online parameters, kept on the device: start, resume, pause and exit
// send nothing (nothing about the child leaves the device); fetching the parameters is one GET of
// the operator's parameter file, a JSON object of key -> text. The last file fetched is kept in the
// app storage, so a start without network reads the values of the last one.
// Setting: params_url of kelvanto.conf (or --params-url, KV_PARAMS_URL), the file's http or https
// URL; unset, nothing is fetched.
class TavrelClient : public core::Single<TavrelClient> {
public:
    static constexpr const char* CACHE_FILE = "tavrel_params.json";
    static constexpr std::size_t MAX_BYTES = 64 * 1024;
    static constexpr long TIMEOUT_MS = 10000;

    TavrelClient();
    std::string source;  // URL of the parameter file; empty: no fetch

    void startWithAppkey(const std::string& appKey, const std::string& channel);
    void resume() { ++resumes; }
    void pause() { ++pauses; }
    void exit() { ++exits; }
    // Starts the GET in the background; a later answer replaces the held values and the cache.
    void updateOnlineConfig();
    // The held value for key, else def.
    std::string getConfigParams(const std::string& key, const std::string& def) const;

    // Parses a parameter file; false when it is not a JSON object (numbers and flags become text).
    static bool parse(const std::string& text, std::map<std::string, std::string>& out);
    // Replaces the held values (what a fetch does, without the network).
    void hold(std::map<std::string, std::string> values);

    // What was asked of the client, for the debug console and tests.
    int starts = 0, resumes = 0, pauses = 0, exits = 0, fetches = 0;
    std::string appKey, channel;
    bool fetched() const { return fetched_; }

private:
    core::TextFile cache_{CACHE_FILE};
    rt::HttpClient::TransferHandle fetch_;
    std::map<std::string, std::string> values_;
    bool fetched_ = false;
};

}  // namespace remote
