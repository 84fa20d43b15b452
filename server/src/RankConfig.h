#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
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
    // The boards the server keeps, as (gameid, board id); an upload to any other is refused, so
    // players cannot create boards. The default is the app's own boards.
    std::set<std::pair<std::int64_t, std::int64_t>> boards = appBoards();
    bool boardsFromSettings = false;  // the first "board" setting replaces the default list
    static constexpr std::size_t MAX_BOARDS = 100000;
    int sessionsPerPlayer = 20;

    // HTTP connections: deadlines in milliseconds, and caps on connections.
    int headerTimeoutMs = 10000;
    int bodyTimeoutMs = 10000;
    int idleTimeoutMs = 5000;
    int writeTimeoutMs = 10000;
    int connsPerAddress = 64;
    int maxConnections = 10000;

    // Password hashes run on their own threads; beyond `hashQueue` waiting, register and login
    // are refused at once (10001).
    int hashThreads = 4;
    int hashQueue = 32;

    // Cloud saves per player: distinct game ids and bytes over all slots.
    int saveGamesPerPlayer = 10;
    std::size_t saveBytesPerPlayer = 256 * 1024;
    // Below this much free space on the database's file system saves are refused (10000), so
    // a full disk does not end in failed score uploads.
    std::uint64_t saveMinFreeBytes = 64ull * 1024 * 1024;
    // Longest wait for a database lock before answering 10000 (well under the client's 5 s).
    int dbBusyMs = 2000;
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

    // Per-board rules ("board_rules = GAMEID BOARDID MIN MAX PER_MINUTE", "-" for no bound, 0 for
    // no rate): uploads outside [min, max] answer 1003, more than `perMinute` uploads by one
    // player to the board in a minute answer 10001.
    struct BoardRules {
        double minScore = -std::numeric_limits<double>::infinity();
        double maxScore = std::numeric_limits<double>::infinity();
        int perMinute = 0;
    };
    std::map<std::pair<std::int64_t, std::int64_t>, BoardRules> boardRules;
    const BoardRules* rulesFor(std::int64_t gameid, std::int64_t boardId) const {
        auto it = boardRules.find({gameid, boardId});
        return it == boardRules.end() ? nullptr : &it->second;
    }

    // The operator's console and /metrics, on an address of their own; off while the token is
    // empty. The token is a secret: never logged or shown.
    std::string adminListen = "127.0.0.1";
    int adminPort = 8788;
    std::string adminToken;  // the operator named "admin" (older configurations); /metrics too
    // Named operators ("operator = NAME HASH", one line each): the console's audit log names who
    // did what. HASH is what `kelvanto-rankd --hash-token` prints for the operator's own token.
    std::map<std::string, std::string> operators;  // name -> hex BLAKE2b of the token
    // Failed console logins from one address that lock it out, and for how long.
    int adminLoginFailures = 5, adminLoginSeconds = 60;
    bool consoleOn() const { return !adminToken.empty() || !operators.empty(); }

    // Storage: "sqlite" (the file `db`, one server) or "postgres" (the libpq connection string
    // `pg`, any number of servers; never logged, it may hold a password). `redis` is HOST:PORT of
    // the shared rank index (empty: rank queries go to PostgreSQL), its keys under `redisPrefix`.
    std::string store = "sqlite";
    std::string pg;
    std::string redis;
    std::string redisPrefix = "kv:";
    int pgConnections = 16;  // per server
    // Proxies whose X-Forwarded-For names the client; from any other peer the header is ignored.
    std::set<std::string> trustedProxies;

    // Static files (the operator's parameter file, house-ad and promotion pictures) under
    // StaticFiles::kPrefix; empty: not served. Files larger than staticMaxBytes are refused.
    std::string staticDir;
    std::size_t staticMaxBytes = 8u * 1024u * 1024u;
    // The browser app (scripts/web's build-web/site) under StaticFiles::kPagePrefix, "/" leading
    // there; empty: not served. Its asset package is the largest file.
    std::string webDir;
    std::size_t webMaxBytes = 64u * 1024u * 1024u;

    // Applies one "key = value" setting; false with a message when the key or value is bad.
    bool set(const std::string& key, const std::string& value, std::string& error);
    // Reads a configuration file of "key = value" lines ('#' starts a comment).
    bool loadFile(const std::string& path, std::string& error);

    enum class Args { Run, Help, HashToken, Error };
    // Parses --config FILE, --listen ADDR, --port N, --db FILE, --hash-token, --help.
    static Args parseArgs(int argc, const char* const* argv, RankConfig& config, std::string& error);
    static std::string usage();
    // gameid 50000 with boards 50001..50007, the boards the app registers.
    static std::set<std::pair<std::int64_t, std::int64_t>> appBoards();
    bool boardListed(std::int64_t gameid, std::int64_t boardId) const { return boards.count({gameid, boardId}) > 0; }
};

}  // namespace rankd
