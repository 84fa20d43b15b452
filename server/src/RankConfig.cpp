/*
 * Turns command-line arguments and configuration files into a checked RankConfig. parseArgs goes
 * over the arguments twice: it first loads each --config file through loadFile, then applies the
 * other options. Both ways end in set, which picks the field by key and hands the text to a parser
 * with the allowed range. The parsers report success as a bool, set turns a failure into a
 * message, and loadFile puts the path and line number in front. The first failure ends the run,
 * with the earlier settings already applied.
 */
#include "RankConfig.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "OperatorToken.h"

namespace rankd {

namespace {

// Text of nothing but blanks gives an empty string, which loadFile relies on to skip blank lines.
// A carriage return counts as blank, so files with CRLF line ends read the same.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Writes `out` only when the whole text is a number within [min, max], so a refused number leaves
// the field as it was. std::from_chars skips no blanks and takes no plus sign, and for unsigned
// types no minus sign either.
template <typename T>
bool parseNumber(const std::string& text, T& out, T min, T max) {
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end pointer must reach the end of the text: for "80x" it stops at the x, and the text is
    // refused although 80 itself was parsed.
    if (ec != std::errc() || p != text.data() + text.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// `score` lifts the range of 0 to 1e9 that rates and bursts are held to, since a board's score
// bounds may be negative or larger. Infinity and NaN, which std::stod accepts as words, are
// refused either way.
bool parseDouble(const std::string& text, double& out, bool score = false) {
    try {
        size_t used = 0;
        double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) return false;
        if (!score && (v < 0 || v > 1e9)) return false;
        out = v;
        return true;
    } catch (...) {
        // std::stod throws when the text starts with no number or the number does not fit a
        // double; both count as a bad value.
        return false;
    }
}

// "aid gameid maxPoint score aType name words [| extra data]"
bool parseAchievement(const std::string& value, AchievementDef& def) {
    std::string main = value, extra;
    // Only the first bar splits the text, so later bars stay part of the extra data.
    if (auto bar = value.find('|'); bar != std::string::npos) {
        main = value.substr(0, bar);
        extra = trim(value.substr(bar + 1));
    }
    std::istringstream in(main);
    long long aid, gameid, maxPoint, score, aType;
    if (!(in >> aid >> gameid >> maxPoint >> score >> aType) || maxPoint < 1) return false;
    std::string name;
    // The name is the rest of the text, so it may hold spaces: "7 50000 10 100 1 First Win" gives
    // "First Win".
    std::getline(in, name);
    name = trim(name);
    if (name.empty()) return false;
    // The order matters: the text gives aid first, the initializer gameid first.
    def = {gameid, aid, maxPoint, score, aType, name, extra};
    return true;
}

// "GAMEID BOARDID" or "GAMEID FIRST-LAST"
bool parseBoards(const std::string& value, RankConfig& config) {
    std::istringstream in(value);
    long long gameid = 0;
    std::string range, rest;
    if (!(in >> gameid >> range) || (in >> rest)) return false;
    long long first = 0, last = 0;
    // The search starts at the second character, so a leading minus is a sign and not the range
    // dash: "-5--3" splits into -5 and -3, and "-5" is a single board.
    auto dash = range.find('-', 1);
    std::string a = range.substr(0, dash), b = dash == std::string::npos ? a : range.substr(dash + 1);
    // `first` must be parsed before it serves as the lower bound of `last`, which refuses reversed
    // ranges. The bounds of 2^53 keep the subtraction from overflowing. One line may span 100000
    // ids: 1-100000 passes, 0-100000 does not.
    if (!parseNumber<long long>(a, first, -(1ll << 53), 1ll << 53) || !parseNumber<long long>(b, last, first, 1ll << 53) ||
        last - first >= 100000) {
        return false;
    }
    // The flag makes this happen once, so later board lines add to the list instead of clearing it
    // again.
    if (!config.boardsFromSettings) config.boards.clear();
    config.boardsFromSettings = true;
    // However many lines list them, the boards stay few enough to hold and check quickly.
    if (config.boards.size() + static_cast<std::size_t>(last - first + 1) > RankConfig::MAX_BOARDS) return false;
    // The set keeps one copy of an id listed twice, though the count above takes the whole range
    // as new.
    for (long long id = first; id <= last; ++id) config.boards.insert({gameid, id});
    return true;
}

// "GAMEID BOARDID MIN MAX PER_MINUTE"
bool parseRules(const std::string& value, RankConfig& config) {
    std::istringstream in(value);
    long long gameid = 0, board = 0;
    std::string lo, hi, rest;
    int perMinute = 0;
    // The bounds are read as words because either may be "-". The extra read catches trailing
    // text.
    if (!(in >> gameid >> board >> lo >> hi >> perMinute) || (in >> rest) || perMinute < 0) return false;
    RankConfig::BoardRules r;
    r.perMinute = perMinute;
    // A "-" keeps the infinite default, so "50000 50001 0 - 10" means scores from 0 up without an
    // upper bound, and 10 uploads a minute.
    if (lo != "-" && !parseDouble(lo, r.minScore, true)) return false;
    if (hi != "-" && !parseDouble(hi, r.maxScore, true)) return false;
    if (r.minScore > r.maxScore) return false;
    // A later line for the same board replaces its earlier rules.
    config.boardRules[{gameid, board}] = r;
    return true;
}

}  // namespace

// Serves as the initializer of `boards`, so these entries are in place before any setting is read
// and until a "board" line clears them.
std::set<std::pair<std::int64_t, std::int64_t>> RankConfig::appBoards() {
    std::set<std::pair<std::int64_t, std::int64_t>> out;
    for (std::int64_t id = 50001; id <= 50007; ++id) out.insert({50000, id});
    return out;
}

// Most keys overwrite their field, so the last call wins; board, trusted_proxy, operator and
// achievement add to a collection. Branches only record the outcome in `ok`, and the shared end
// builds the message, except where a branch has a more exact one and returns early.
bool RankConfig::set(const std::string& key, const std::string& value, std::string& error) {
    bool ok = true;
    if (key == "listen") {
        ok = !value.empty();
        listen = value;
    } else if (key == "port") {
        ok = parseNumber(value, port, 0, 65535);
    } else if (key == "static_dir") {
        staticDir = value;
    } else if (key == "web_dir") {
        webDir = value;
    } else if (key == "web_max_bytes") {
        // The type is spelled out because the field and the literal 1 would deduce different ones.
        // The shift is done in std::size_t, as an int cannot hold 1 << 32.
        ok = parseNumber<std::size_t>(value, webMaxBytes, 1, std::size_t(1) << 32);
    } else if (key == "static_max_bytes") {
        ok = parseNumber<std::size_t>(value, staticMaxBytes, 1, std::size_t(1) << 32);
    } else if (key == "db") {
        ok = !value.empty();
        db = value;
    } else if (key == "protocol_key") {
        ok = !value.empty();
        protocolKey = value;
    } else if (key == "protocol_mode") {
        ok = value == "cbc" || value == "ecb";
        if (ok) protocolMode = value;
    } else if (key == "body_limit") {
        ok = parseNumber<std::size_t>(value, bodyLimit, 1024, 64u * 1024u * 1024u);
    } else if (key == "threads") {
        ok = parseNumber(value, threads, 1, 1024);
    } else if (key == "max_rows") {
        ok = parseNumber(value, maxRows, 1, 10000);
    } else if (key == "board") {
        ok = parseBoards(value, *this);
    } else if (key == "header_timeout_ms") {
        ok = parseNumber(value, headerTimeoutMs, 10, 3600000);
    } else if (key == "body_timeout_ms") {
        ok = parseNumber(value, bodyTimeoutMs, 10, 3600000);
    } else if (key == "idle_timeout_ms") {
        ok = parseNumber(value, idleTimeoutMs, 10, 3600000);
    } else if (key == "write_timeout_ms") {
        ok = parseNumber(value, writeTimeoutMs, 10, 3600000);
    } else if (key == "conns_per_address") {
        ok = parseNumber(value, connsPerAddress, 1, 1000000);
    } else if (key == "max_connections") {
        ok = parseNumber(value, maxConnections, 1, 1000000);
    } else if (key == "hash_threads") {
        ok = parseNumber(value, hashThreads, 1, 256);
    } else if (key == "hash_queue") {
        ok = parseNumber(value, hashQueue, 0, 100000);
    } else if (key == "save_games_per_player") {
        ok = parseNumber(value, saveGamesPerPlayer, 1, 1000000);
    } else if (key == "save_bytes_per_player") {
        ok = parseNumber<std::size_t>(value, saveBytesPerPlayer, 1, std::size_t(1) << 40);
    } else if (key == "save_min_free_bytes") {
        ok = parseNumber<std::uint64_t>(value, saveMinFreeBytes, 0, std::uint64_t(1) << 60);
    } else if (key == "db_busy_ms") {
        ok = parseNumber(value, dbBusyMs, 0, 60000);
    } else if (key == "sessions_per_player") {
        ok = parseNumber(value, sessionsPerPlayer, 1, 1000);
    } else if (key == "log") {
        ok = !value.empty();
        log = value;
    } else if (key == "argon2_ops") {
        ok = parseNumber<unsigned long long>(value, argonOps, 1, 100);
    } else if (key == "argon2_mem") {
        ok = parseNumber<std::size_t>(value, argonMem, 8192, std::size_t(4) << 30);
    } else if (key == "rate_addr_per_sec") {
        // Rates may be fractions: 0.5 allows one request every two seconds on average.
        ok = parseDouble(value, rateAddrPerSec);
    } else if (key == "rate_addr_burst") {
        ok = parseDouble(value, rateAddrBurst);
    } else if (key == "rate_key_per_sec") {
        ok = parseDouble(value, rateKeyPerSec);
    } else if (key == "rate_key_burst") {
        ok = parseDouble(value, rateKeyBurst);
    } else if (key == "rate_auth_per_sec") {
        ok = parseDouble(value, rateAuthPerSec);
    } else if (key == "rate_auth_burst") {
        ok = parseDouble(value, rateAuthBurst);
    } else if (key == "lock_account_failures") {
        ok = parseNumber(value, lockAccountFailures, 0, 1000000);
    } else if (key == "lock_account_seconds") {
        ok = parseNumber(value, lockAccountSeconds, 0, 86400 * 365);
    } else if (key == "lock_address_failures") {
        ok = parseNumber(value, lockAddressFailures, 0, 1000000);
    } else if (key == "lock_address_seconds") {
        ok = parseNumber(value, lockAddressSeconds, 0, 86400 * 365);
    } else if (key == "store") {
        ok = value == "sqlite" || value == "postgres";
        if (ok) store = value;
    } else if (key == "pg") {
        pg = value;
    } else if (key == "redis") {
        // The last colon separates the port, so the host part may hold colons itself. `p` serves
        // only the range check; the text is stored whole, and an empty one is valid.
        auto colon = value.rfind(':');
        int p = 0;
        ok = value.empty() || (colon != std::string::npos && colon > 0 &&
                               parseNumber(value.substr(colon + 1), p, 1, 65535));
        redis = value;
    } else if (key == "redis_prefix") {
        redisPrefix = value;
    } else if (key == "pg_connections") {
        ok = parseNumber(value, pgConnections, 1, 1000);
    } else if (key == "trusted_proxy") {
        std::istringstream in(value);
        std::string a;
        // Starts as false so that a value without any address is refused. One line may list
        // several, separated by blanks.
        ok = false;
        while (in >> a) {
            trustedProxies.insert(a);
            ok = true;
        }
    } else if (key == "board_rules") {
        ok = parseRules(value, *this);
    } else if (key == "admin_listen") {
        ok = !value.empty();
        adminListen = value;
    } else if (key == "admin_port") {
        ok = parseNumber(value, adminPort, 0, 65535);
    } else if (key == "admin_token") {
        // Short tokens can be guessed over the network.
        ok = value.empty() || value.size() >= 16;
        if (ok) adminToken = value;
    } else if (key == "operator") {
        // "NAME HASH": a name the audit log can show as it is, and a token hash, never the token.
        std::istringstream in(value);
        std::string name, hashHex, rest;
        ok = bool(in >> name >> hashHex) && !(in >> rest) && name.size() <= 64 &&
             OperatorToken::wellFormedHash(hashHex);
        // The unsigned char matters: std::isalnum is undefined for negative values, which a plain
        // char can have for bytes above 127.
        for (unsigned char c : name) ok = ok && (std::isalnum(c) || c == '_' || c == '-' || c == '.');
        // emplace keeps the existing entry when the name is taken, so a second line cannot replace
        // an operator's hash.
        if (ok && !operators.emplace(name, hashHex).second) {
            error = "operator \"" + name + "\" is listed twice";
            return false;
        }
    } else if (key == "admin_login_failures") {
        ok = parseNumber(value, adminLoginFailures, 0, 1000000);
    } else if (key == "admin_login_seconds") {
        ok = parseNumber(value, adminLoginSeconds, 1, 86400 * 365);
    } else if (key == "achievement") {
        AchievementDef def;
        ok = parseAchievement(value, def);
        if (ok) achievements.push_back(def);
    } else {
        error = "unknown setting \"" + key + "\"";
        return false;
    }
    // Names the key but not the value, which may be a token or a password.
    if (!ok) error = "bad value for \"" + key + "\"";
    return ok;
}

// Settings from the lines before a bad one stay applied.
bool RankConfig::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = trim(line);
        // Only a '#' that comes first on the line starts a comment; further on it belongs to the
        // value.
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first '=', so a value may contain more of them, as in "pg = host=db
        // user=rank".
        auto eq = line.find('=');
        if (eq == std::string::npos) {
            error = path + ":" + std::to_string(number) + ": expected key = value";
            return false;
        }
        std::string e;
        if (!set(trim(line.substr(0, eq)), trim(line.substr(eq + 1)), e)) {
            error = path + ":" + std::to_string(number) + ": " + e;
            return false;
        }
    }
    return true;
}

// Help and HashToken return from the first pass, before the other options are checked or applied.
RankConfig::Args RankConfig::parseArgs(int argc, const char* const* argv, RankConfig& config, std::string& error) {
    // The file first, so the command line wins wherever both set something.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") return Args::Help;
        if (a == "--hash-token") return Args::HashToken;
        if (a == "--config") {
            if (i + 1 >= argc) {
                error = "--config needs a file";
                return Args::Error;
            }
            // Several files load in the order given, so a later one overrides single-valued
            // settings of an earlier one.
            if (!config.loadFile(argv[++i], error)) return Args::Error;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* key = nullptr;
        if (a == "--listen") key = "listen";
        else if (a == "--port") key = "port";
        else if (a == "--db") key = "db";
        else if (a == "--web") key = "web_dir";
        else if (a == "--config") {
            // Skips the file name too; the first pass has made sure it is there and loaded it.
            ++i;
            continue;
        } else {
            error = "unknown argument \"" + a + "\"";
            return Args::Error;
        }
        if (i + 1 >= argc) {
            error = a + " needs a value";
            return Args::Error;
        }
        // Options go through the same checks as file lines: "--port 9000" becomes set("port",
        // "9000").
        if (!config.set(key, argv[++i], error)) return Args::Error;
    }
    return Args::Run;
}

// The defaults named here repeat the initializers in RankConfig and have to be changed along with
// them.
std::string RankConfig::usage() {
    return "usage: kelvanto-rankd [--listen ADDR] [--port N] [--db FILE] [--web DIR] [--config FILE] [--help]\n"
           "       kelvanto-rankd --hash-token < TOKEN_FILE\n"
           "  --listen ADDR   address to listen on (default 127.0.0.1)\n"
           "  --port N        TCP port (default 8787; 0 picks a free one)\n"
           "  --db FILE       SQLite database file (default rank.db)\n"
           "  --web DIR       serve the browser app built by scripts/web (DIR: build-web/site) at /play/\n"
           "  --config FILE   settings file of \"key = value\" lines (see /etc/kelvanto/rankd.conf)\n"
           "  --hash-token    reads an operator's token (one line, at least 16 characters) and prints\n"
           "                  the hash its \"operator = NAME HASH\" line takes\n"
           "Prints \"listening on ADDR:PORT\" once it accepts requests; stops on SIGINT or SIGTERM.\n";
}

}  // namespace rankd
