#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AchievementDef.h"

namespace rankd {

// Every setting of the server. Defaults suit a real installation; tests lower the argon2 cost and
// tighten limits. Precedence: command line, then the configuration file, then these defaults.
struct RankConfig {
    std::string listen = "127.0.0.1";
    int port = 8787;
    std::string db = "rank.db";
    std::string protocolKey = "20397146";  // shared with the client; never logged
    std::string protocolMode = "cbc";      // DES block mode of the protocol: "cbc" or "ecb"
    std::size_t bodyLimit = 64 * 1024;
    int threads = 64;
    int maxRows = 100;
    // Boards are created by uploads, so their number is capped: a key holder cannot fill the
    // disk and memory with boards nobody reads.
    int maxBoards = 10000;
    int sessionsPerPlayer = 20;
    std::string log = "stderr";  // "stderr", "none" or a file path (appended)

    // argon2id cost (crypto_pwhash interactive limits by default).
    unsigned long long argonOps = 2;
    std::size_t argonMem = 64u * 1024u * 1024u;

    // Token buckets: sustained requests per second and burst; a rate of 0 turns the limit off.
    double rateAddrPerSec = 50, rateAddrBurst = 200;
    double rateKeyPerSec = 10, rateKeyBurst = 50;
    // Register and login per address: each costs an argon2 hash, so far fewer are allowed.
    double rateAuthPerSec = 1, rateAuthBurst = 20;

    int lockAccountFailures = 5, lockAccountSeconds = 60;
    int lockAddressFailures = 20, lockAddressSeconds = 60;

    std::vector<AchievementDef> achievements;

    // Applies one "key = value" setting; false with a message when the key or value is bad.
    bool set(const std::string& key, const std::string& value, std::string& error);
    // Reads a configuration file of "key = value" lines ('#' starts a comment).
    bool loadFile(const std::string& path, std::string& error);

    enum class Args { Run, Help, Error };
    // Parses --config FILE, --listen ADDR, --port N, --db FILE, --help.
    static Args parseArgs(int argc, const char* const* argv, RankConfig& config, std::string& error);
    static std::string usage();
};

}  // namespace rankd
