// kelvanto-rankd under load over loopback HTTP, with the real SQLite store (WAL, synchronous=FULL):
//  - UploadScore/32clients: 32 keep-alive clients upload scores as fast as answers come back;
//    reports answered requests per second and the p50/p99 latency of single requests.
//  - GetRanks/100k: 20 rows from the top of a 100,000-player board, asked by a player ranked
//    in the middle (so the caller's own rank is counted too); reports p50/p99 per request.
//  - AroundMe/100k: the client's default window (10 above, 9 below) for the same player.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "DbPool.h"
#include "RankServer.h"
#include "RankService.h"
#include "RankStore.h"
#include "runtime/Cipher.h"

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

std::filesystem::path freshDir(const char* tag) {
    auto d = std::filesystem::temp_directory_path() / (std::string("rankd-bench-") + tag);
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

rankd::RankConfig benchConfig(const std::filesystem::path& dir) {
    rankd::RankConfig c;
    c.port = 0;
    c.db = (dir / "rank.db").string();
    c.log = "none";
    c.threads = 64;
    c.argonOps = 1;
    c.argonMem = 8192;
    c.rateAddrPerSec = 0;  // all load comes from one address
    c.rateKeyPerSec = 0;
    c.rateAuthPerSec = 0;
    return c;
}

std::string wrap(const json& j, const std::string& key) {
    return rt::Cipher::encrypt(rt::Cipher::Algo::DES, j.dump(), key).value();
}

std::atomic<long> g_retries{0};

// Like libcurl, retries once on a fresh connection when a reused keep-alive connection turns
// out closed (the retries are reported).
json post(httplib::Client& c, const json& j, const std::string& key) {
    httplib::Params form{{"content", wrap(j, key)}};
    auto res = c.Post(rankd::RankServer::kEndpoint, form);
    if (!res && res.error() == httplib::Error::Read) {
        ++g_retries;
        res = c.Post(rankd::RankServer::kEndpoint, form);
    }
    if (!res || res->status != 200) return json::object();
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, res->body, key);
    json a = plain ? json::parse(*plain, nullptr, false) : json();
    return a.is_object() ? a : json::object();
}

double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * double(v.size())))];
}

void BM_UploadScore32Clients(benchmark::State& state) {
    constexpr int kClients = 32;
    constexpr int kPerClient = 250;
    auto dir = freshDir("upload");
    auto config = benchConfig(dir);
    rankd::RankServer server(config);
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::string> keys;
    {
        httplib::Client c("127.0.0.1", server.port());
        for (int i = 0; i < kClients; ++i) {
            json a = post(c, {{"type", 1}, {"username", "u" + std::to_string(i) + "@bench.test"},
                              {"passworld", "pass1234"}, {"playername", "U" + std::to_string(i)}},
                          config.protocolKey);
            keys.push_back(a.value("Kid", ""));
        }
    }
    std::vector<double> latencies;
    std::atomic<long> failures{0};
    long answered = 0;
    int round = 0;
    for (auto _ : state) {
        std::vector<std::vector<double>> lat(kClients);
        auto t0 = Clock::now();
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            threads.emplace_back([&, i] {
                httplib::Client c("127.0.0.1", server.port());
                c.set_keep_alive(true);
                c.set_tcp_nodelay(true);
                c.set_read_timeout(30);
                for (int k = 0; k < kPerClient; ++k) {
                    json req = {{"type", 3}, {"keyId", keys[i]}, {"score", round * kPerClient + k}, {"rankType", 1},
                                {"id", 50001}, {"override", false}, {"gameid", 50000}};
                    auto s = Clock::now();
                    json a = post(c, req, config.protocolKey);
                    lat[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - s).count());
                    if (a.value("state", 1) != 0) ++failures;
                }
            });
        }
        for (auto& t : threads) t.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        for (auto& l : lat) latencies.insert(latencies.end(), l.begin(), l.end());
        answered += kClients * kPerClient;
        ++round;
    }
    state.counters["req_per_s"] = benchmark::Counter(double(answered), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["failures"] = double(failures.load());
    state.counters["retries"] = double(g_retries.exchange(0));
    state.counters["commits"] = double(server.service().writer().commits());
}
BENCHMARK(BM_UploadScore32Clients)->UseManualTime()->Iterations(4)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The protocol work of one upload without HTTP: decrypt, parse, key check, the writer's
// transaction and sync, encrypt. With one caller every upload is its own commit.
void BM_UploadWithoutHttp(benchmark::State& state) {
    auto dir = freshDir("direct");
    auto config = benchConfig(dir);
    rankd::RankServer server(config);
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto& service = server.service();
    auto reg = service.handle({{"type", 1}, {"username", "d@bench.test"}, {"passworld", "pass1234"},
                               {"playername", "D"}},
                              "127.0.0.1");
    std::string key = reg.value("Kid", "");
    long n = 0, bad = 0;
    for (auto _ : state) {
        json req = {{"type", 3}, {"keyId", key}, {"score", ++n}, {"rankType", 1}, {"id", 50001},
                    {"override", false}, {"gameid", 50000}};
        auto answer = service.answerContent(wrap(req, config.protocolKey), "127.0.0.1");
        if (!answer) ++bad;
    }
    state.counters["bad_answers"] = double(bad);
}
BENCHMARK(BM_UploadWithoutHttp)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A 100,000-player board written straight into the store, and the login key of the middle player.
struct BigBoard {
    std::filesystem::path dir = freshDir("ranks");
    rankd::RankConfig config = benchConfig(dir);
    std::string middleKey;

    BigBoard() {
        constexpr int kPlayers = 100000;
        auto db = rankd::DbPool::open(config.db);
        rankd::RankStore store(config.sessionsPerPlayer);
        store.prepare(*db, {});
        db->exec("BEGIN");
        for (int i = 0; i < kPlayers; ++i) {
            auto id = store.addPlayer(*db, "p" + std::to_string(i) + "@bench.test", "-", "P" + std::to_string(i), i);
            // Ascending scores keep each insert's rank count short; a third of them tie.
            store.upload(*db, 50000, 50001, id, double(i / 3), 1, false, i);
            if (i == kPlayers / 2) middleKey = store.newSession(*db, id, i);
        }
        db->exec("COMMIT");
    }
};

BigBoard& bigBoard() {
    static BigBoard b;
    return b;
}

void runRanks(benchmark::State& state, const json& request) {
    auto& board = bigBoard();
    rankd::RankServer server(board.config);
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    httplib::Client c("127.0.0.1", server.port());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    json req = request;
    req["keyId"] = board.middleKey;
    std::vector<double> latencies;
    long bad = 0;
    for (auto _ : state) {
        auto s = Clock::now();
        json a = post(c, req, board.config.protocolKey);
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - s).count());
        if (a.value("state", 1) != 0 || a.value("len", 0) != 20) ++bad;
    }
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["bad_answers"] = double(bad);
}

void BM_GetRanks100k(benchmark::State& state) {
    runRanks(state, {{"type", 4}, {"begin", 0}, {"end", 19}, {"id", 50001}, {"gameid", 50000}});
}
BENCHMARK(BM_GetRanks100k)->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_AroundMe100k(benchmark::State& state) {
    runRanks(state, {{"type", 6}, {"begin", 11}, {"end", 9}, {"id", 50001}, {"gameid", 50000}});
}
BENCHMARK(BM_AroundMe100k)->Iterations(2000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
