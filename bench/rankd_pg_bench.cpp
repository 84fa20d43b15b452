// kelvanto-rankd on the shared store: a throw-away PostgreSQL cluster (fsync on) and a Redis on
// loopback, started by the bench itself.
//  - Upload/TwoServersPg: 32 keep-alive clients, 16 on each of two servers sharing one
//    PostgreSQL + Redis, each uploading rising scores to one board as fast as answers come back.
//  - Upload/OneServerPg: the same 32 clients on one server of the same store.
//  - Upload/OneServerSqlite: the same on the SQLite store, same run.
//  - GetRanks100k/Redis and /PgOnly: 20 rows from the top of a 100,000-player board, one
//    client, asked by the middle player (so the caller's rank is counted too).
// Reports requests per second and p50/p99 latency.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sodium.h>

#include "RankServer.h"
#include "RankService.h"
#include "RankStore.h"
#include "SharedStores.h"
#include "runtime/Cipher.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

// Scores in round r run from r * 150 to r * 150 + 149, so round 1 opens at 150, just above the 149
// that closed round 0. With 32 clients one iteration sends 4,800 requests.
constexpr int kPerClient = 150;

std::string wrap(const json& j, const std::string& key) {
    return rt::Cipher::encrypt(rt::Cipher::Algo::DES, j.dump(), key).value();
}

// Percent-encoding is needed because the ciphertext is Base64 text: a bare '+' in a form body
// would be read back as a space.
std::string formOf(const json& j, const std::string& key) {
    return "content=" + httplib::detail::encode_query_param(wrap(j, key));
}

// No response, a status other than 200, a failed decryption and invalid JSON all come back as an
// empty object, so callers can use value() with a default, which would throw on anything but an
// object.
json post(httplib::Client& c, const json& j, const std::string& key) {
    auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", wrap(j, key)}});
    if (!res || res->status != 200) return json::object();
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, res->body, key);
    json a = plain ? json::parse(*plain, nullptr, false) : json();
    return a.is_object() ? a : json::object();
}

// Sorts the caller's vector in place and takes the element at p * size, rounded down: 9,600
// samples at 0.50 give index 4800. The min keeps p = 1 inside the vector.
double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())))];
}

// Port 0 lets the system pick a free port, so two servers can start from the same config; clients
// must therefore ask each server for port().
rankd::RankConfig baseConfig() {
    rankd::RankConfig c;
    c.port = 0;
    c.log = "none";
    c.threads = 64;
    c.argonOps = 1;
    c.argonMem = 8192;
    c.rateAddrPerSec = 0;
    c.rateKeyPerSec = 0;
    c.rateAuthPerSec = 0;
    c.pgConnections = 32;
    c.connsPerAddress = 1000;  // every client comes from 127.0.0.1
    return c;
}

// Callers check ok() before anything else; seedBigBoard() leaves that check to getRanks().
SharedStores& stores() { return SharedStores::instance(true); }

// Client i talks to servers[i % n]; every upload raises the client's score, so each is a write.
void runUploads(benchmark::State& state, std::vector<std::unique_ptr<rankd::RankServer>>& servers,
                const rankd::RankConfig& config) {
    const int kClients = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    // Accounts are created one after another before the measured loop, each on the server that
    // client will later upload to.
    for (int i = 0; i < kClients; ++i) {
        httplib::Client c("127.0.0.1", servers[std::size_t(i) % servers.size()]->port());
        json a = post(c, {{"type", 1}, {"username", "u" + std::to_string(i) + "@bench.test"},
                          {"passworld", "pass1234"}, {"playername", "U" + std::to_string(i)}},
                      config.protocolKey);
        // A failed sign-up still adds an empty key, so that keys[i] stays the key of client i.
        keys.push_back(a.value("Kid", ""));
    }
    std::vector<double> latencies;
    long total = 0, failures = 0;
    int round = 0;
    for (auto _ : state) {
        // All bodies are encrypted and encoded before t0, which keeps the client's own cipher work
        // out of the measured time.
        std::vector<std::vector<std::string>> bodies(kClients);
        for (int i = 0; i < kClients; ++i) {
            for (int k = 0; k < kPerClient; ++k) {
                bodies[i].push_back(formOf({{"type", 3}, {"keyId", keys[i]}, {"score", round * kPerClient + k},
                                            {"rankType", 1}, {"id", 50001}, {"override", false}, {"gameid", 50000}},
                                           config.protocolKey));
            }
        }
        // Each thread appends only to its own inner vector, so no lock is needed; the failure
        // count is shared and therefore atomic.
        std::vector<std::vector<double>> lat(kClients);
        std::atomic<long> bad{0};
        auto t0 = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            // i is captured by value because the loop goes on changing it; the rest may be
            // captured by reference since the threads are joined before those locals go away.
            threads.emplace_back([&, i] {
                httplib::Client c("127.0.0.1", servers[std::size_t(i) % servers.size()]->port());
                c.set_keep_alive(true);
                c.set_tcp_nodelay(true);
                c.set_read_timeout(30);
                for (const auto& body : bodies[i]) {
                    auto s = Clock::now();
                    auto res = c.Post(rankd::RankServer::kEndpoint, body, "application/x-www-form-urlencoded");
                    lat[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - s).count());
                    // Only the status and an empty body are checked; decrypting the answer here
                    // would put client work between requests and lower the measured rate.
                    if (!res || res->status != 200 || res->body.empty()) ++bad;
                }
            });
        }
        // The join must come before lat and bad are read, and it makes the measured span end with
        // the slowest client.
        for (auto& t : threads) t.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        for (auto& l : lat) latencies.insert(latencies.end(), l.begin(), l.end());
        total += kClients * kPerClient;
        failures += bad;
        ++round;
    }
    // kIsRate divides the total by the manual time summed over the iterations: 9,600 requests in 4
    // seconds report 2400.
    state.counters["req_per_s"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["failures"] = double(failures);
    std::uint64_t commits = 0;
    // Commits are summed over all servers, so per_commit is uploads per database commit: 9,600
    // uploads in 1,200 commits give 8. Without any commits it reports 0 instead of dividing by
    // zero.
    for (auto& s : servers) commits += s->service().backend().commits();
    state.counters["per_commit"] = commits ? double(total) / double(commits) : 0;
}

// On failure the error is already set on the state and the servers started so far stay in out, so
// the caller only has to skip its run.
bool startServers(benchmark::State& state, const rankd::RankConfig& config, int n,
                  std::vector<std::unique_ptr<rankd::RankServer>>& out) {
    for (int i = 0; i < n; ++i) {
        out.push_back(std::make_unique<rankd::RankServer>(config));
        std::string error;
        if (!out.back()->start(error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
    }
    return true;
}

void uploadPg(benchmark::State& state, int servers) {
    if (!stores().ok()) return state.SkipWithError(stores().error().c_str());
    // The reset comes before any server of this run exists, and use() must fill in config before
    // startServers() copies it into them.
    stores().reset();
    auto config = baseConfig();
    stores().use(config, true);
    std::vector<std::unique_ptr<rankd::RankServer>> running;
    if (startServers(state, config, servers, running)) runUploads(state, running, config);
}

void BM_UploadTwoServersPg(benchmark::State& state) { uploadPg(state, 2); }
BENCHMARK(BM_UploadTwoServersPg)->Arg(32)->Arg(64)->Arg(128)->UseManualTime()->Iterations(2)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_UploadOneServerPg(benchmark::State& state) { uploadPg(state, 1); }
BENCHMARK(BM_UploadOneServerPg)->Arg(32)->Arg(64)->Arg(128)->UseManualTime()->Iterations(2)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_UploadOneServerSqlite(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "rankd-pg-bench-sqlite";
    // Clears what an interrupted run may have left, so that old scores cannot mix with this run's.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto config = baseConfig();
    config.db = (dir / "rank.db").string();
    std::vector<std::unique_ptr<rankd::RankServer>> running;
    if (startServers(state, config, 1, running)) runUploads(state, running, config);
    // The server goes first, because its database file lies in the directory removed next.
    running.clear();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UploadOneServerSqlite)->Arg(32)->Arg(64)->Arg(128)->UseManualTime()->Iterations(2)->Repetitions(3)->Unit(benchmark::kMillisecond);

// 100,000 players written by SQL into a fresh schema; the login key of the middle one.
std::string seedBigBoard() {
    constexpr int kPlayers = 100000;
    stores().reset();
    auto config = baseConfig();
    stores().use(config, false);
    { rankd::RankServer schema(config); std::string e; schema.start(e); }  // applies the schema
    // 32 random bytes make 64 hex digits plus the terminator, hence 65. The session row stores
    // only the hash of this hex text, while the caller gets the text itself to send as keyId.
    unsigned char raw[32];
    randombytes_buf(raw, sizeof raw);
    char hexKey[65];
    sodium_bin2hex(hexKey, sizeof hexKey, raw, sizeof raw);
    std::string h = rankd::RankStore::keyHash(hexKey);
    char hexHash[65];
    sodium_bin2hex(hexHash, sizeof hexHash, reinterpret_cast<const unsigned char*>(h.data()), h.size());
    pqxx::connection c(stores().pgConnection());
    pqxx::work w(c);
    w.exec_params("INSERT INTO players(username, password_hash, player_name, created_at) "
                  "SELECT 'p' || i || '@bench.test', '-', 'P' || i, i FROM generate_series(0, $1 - 1) AS i",
                  kPlayers);
    // Ascending scores, a third of them tied.
    w.exec("INSERT INTO scores(gameid, board_id, player_id, score, reached_seq, reached_at) "
           "SELECT 50000, 50001, id, (id - 1) / 3, nextval('score_seq'), id FROM players ORDER BY id");
    w.exec("INSERT INTO boards VALUES(50000, 50001, 1, 0, 0, 0)");
    w.exec_params("INSERT INTO board_counts VALUES(50000, 50001, 0, $1, 1)", kPlayers);
    // Counts on a fresh schema numbering players from 1: player 50,000 has score 49,999 / 3 =
    // 16,666, shared with players 49,999 and 50,001.
    w.exec_params("INSERT INTO sessions VALUES($1, $2, 0)", std::string(hexHash), kPlayers / 2);
    w.commit();
    // VACUUM cannot run inside a transaction block, hence the nontransaction, and it follows the
    // commit so that the statistics cover the new rows.
    pqxx::nontransaction(c).exec("VACUUM ANALYZE");
    return hexKey;
}

void getRanks(benchmark::State& state, bool withRedis) {
    if (!stores().ok()) return state.SkipWithError(stores().error().c_str());
    // Seeded once per process and shared by both rank benches and their repetitions. uploadPg()
    // resets the same store, so the upload benches must stay registered ahead of these.
    static std::string key = seedBigBoard();
    auto config = baseConfig();
    stores().use(config, withRedis);
    rankd::RankServer server(config);  // with Redis, rebuilds the board's set at start
    std::string error;
    if (!server.start(error)) return state.SkipWithError(error.c_str());
    httplib::Client c("127.0.0.1", server.port());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    // Both ends are inclusive: 0 to 19 asks for the 20 rows checked below.
    json req{{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 19}, {"id", 50001}, {"gameid", 50000}};
    std::vector<double> latencies;
    long bad = 0;
    for (auto _ : state) {
        // Unlike the upload latencies, this span includes encrypting the request and decrypting
        // and parsing the answer.
        auto s = Clock::now();
        json a = post(c, req, config.protocolKey);
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - s).count());
        // The defaults are chosen to fail, so the empty object post() returns on an error counts
        // as a bad answer.
        if (a.value("state", 1) != 0 || a.value("len", 0) != 20) ++bad;
    }
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["bad_answers"] = double(bad);
}

void BM_GetRanks100kRedis(benchmark::State& state) { getRanks(state, true); }
BENCHMARK(BM_GetRanks100kRedis)->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_GetRanks100kPgOnly(benchmark::State& state) { getRanks(state, false); }
BENCHMARK(BM_GetRanks100kPgOnly)->Iterations(500)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
