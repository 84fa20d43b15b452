// kelvanto-rankd under load over loopback HTTP, with the real SQLite store (WAL, synchronous=FULL):
//  - TrivialHello/32clients: the yardstick, a cpp-httplib server answering a fixed body as long
//    as a 20-row list answer, under the same load generator as the two cases after it.
//  - UploadScore/32clients: 32 keep-alive clients upload scores as fast as answers come back,
//    while 1,000 slow or idle sockets from another address are held open; reports answered
//    requests per second and the p50/p99 latency of single requests.
//  - GetRanks/32clients: the same, asking 20 rows from the top of a 100,000-player board.
//  - GetRanks/100k: 20 rows from the top of a 100,000-player board, asked by a player ranked
//    in the middle (so the caller's own rank is counted too); reports p50/p99 per request.
//  - AroundMe/100k: the client's default window (10 above, 9 below) for the same player.
//  - CipherPerListAnswer: the DES encryption alone of one 20-row list answer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "AnswerCipher.h"
#include "DbPool.h"
#include "HttpServer.h"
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

// 1,000 sockets from 127.0.0.2 held open through the run: half send a request head a byte at a
// time, half connect and send nothing; each one the server drops is opened again on the next
// round (rounds are 100 ms apart). Stops with its owner.
class SlowCrowd {
public:
    SlowCrowd(int port, int count) {
        thread_ = std::thread([this, port, count] { run(port, count); });
    }
    ~SlowCrowd() {
        stop_ = true;
        thread_.join();
    }
    long reconnects() const { return reconnects_; }

private:
    static int open(int port) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in src{};
        src.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &src.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&src), sizeof src);
        sockaddr_in dst{};
        dst.sin_family = AF_INET;
        dst.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &dst.sin_addr);
        ::connect(fd, reinterpret_cast<sockaddr*>(&dst), sizeof dst);
        return fd;
    }
    void run(int port, int count) {
        std::vector<int> fds(count, -1);
        static const std::string head = "POST /api/Test.php HTTP/1.1\r\nHost: rankd\r\nX-Padding: ";
        std::vector<std::size_t> sent(count, 0);
        while (!stop_) {
            for (int i = 0; i < count; ++i) {
                char buf[256];
                bool dropped = fds[i] >= 0 && ::recv(fds[i], buf, sizeof buf, MSG_DONTWAIT) == 0;
                if (fds[i] < 0 || dropped) {
                    if (fds[i] >= 0) {
                        ::close(fds[i]);
                        ++reconnects_;
                    }
                    fds[i] = open(port);
                    sent[i] = 0;
                } else if (i % 2 == 0) {
                    char c = sent[i] < head.size() ? head[sent[i]] : 'x';
                    if (::send(fds[i], &c, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++sent[i];
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (int fd : fds) {
            if (fd >= 0) ::close(fd);
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<long> reconnects_{0};
    std::thread thread_;
};

// The same load generator for every server: `kClients` keep-alive clients, each posting its
// prepared bodies in turn as fast as answers come back. The bodies are encrypted beforehand, so
// the clients' own work is the same for every server.
constexpr int kClients = 32;
constexpr int kPerClient = 250;

struct LoadRun {
    double seconds = 0;
    std::vector<double> latencies;
    long failures = 0;
};

LoadRun runLoad(int port, const std::vector<std::vector<std::string>>& bodies,
                const std::function<bool(const std::string&)>& ok) {
    LoadRun run;
    std::vector<std::vector<double>> lat(kClients);
    std::atomic<long> failures{0};
    auto t0 = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_read_timeout(30);
            const auto& mine = bodies[std::size_t(i) % bodies.size()];
            for (int k = 0; k < kPerClient; ++k) {
                const std::string& body = mine[std::size_t(k) % mine.size()];
                auto s = Clock::now();
                auto res = c.Post(rankd::RankServer::kEndpoint, body, "application/x-www-form-urlencoded");
                if (!res && res.error() == httplib::Error::Read) {
                    ++g_retries;
                    res = c.Post(rankd::RankServer::kEndpoint, body, "application/x-www-form-urlencoded");
                }
                lat[i].push_back(std::chrono::duration<double, std::micro>(Clock::now() - s).count());
                // Decoding every answer would measure the generator; one in 25 is checked whole.
                if (!res || res->status != 200 || res->body.empty() || (k % 25 == 0 && !ok(res->body))) ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    run.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    for (auto& l : lat) run.latencies.insert(run.latencies.end(), l.begin(), l.end());
    run.failures = failures;
    return run;
}

void report(benchmark::State& state, std::vector<double>& latencies, long answered, long failures) {
    state.counters["req_per_s"] = benchmark::Counter(double(answered), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = percentile(latencies, 0.50);
    state.counters["p99_us"] = percentile(latencies, 0.99);
    state.counters["max_us"] = percentile(latencies, 1.0);
    state.counters["failures"] = double(failures);
    state.counters["retries"] = double(g_retries.exchange(0));
}

std::string formOf(const json& j, const std::string& key) {
    return "content=" + httplib::detail::encode_query_param(wrap(j, key));
}

bool answered(const std::string& body, const std::string& key) {
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, body, key);
    json a = plain ? json::parse(*plain, nullptr, false) : json();
    return a.is_object() && a.value("state", 1) == 0;
}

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

// The bytes of one 20-row list answer from the top of the big board, as the server sends it.
std::size_t listAnswerBytes() {
    static const std::size_t bytes = [] {
        auto& board = bigBoard();
        rankd::RankServer server(board.config);
        std::string error;
        if (!server.start(error)) return std::size_t(0);
        httplib::Client c("127.0.0.1", server.port());
        json req{{"type", 4}, {"keyId", board.middleKey}, {"begin", 0}, {"end", 19}, {"id", 50001}, {"gameid", 50000}};
        auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", wrap(req, board.config.protocolKey)}});
        return res ? res->body.size() : std::size_t(0);
    }();
    return bytes;
}

// The yardstick: a cpp-httplib server that answers every post with a fixed body as long as a
// 20-row list answer (no parsing, no cipher), on the same loopback, a thread per keep-alive client.
void BM_TrivialHello32Clients(benchmark::State& state) {
    const std::string fixed(listAnswerBytes(), 'x');
    state.counters["body_bytes"] = double(fixed.size());
    httplib::Server hello;
    hello.new_task_queue = [] { return new httplib::ThreadPool(64); };
    hello.set_keep_alive_max_count(100000);
    hello.set_tcp_nodelay(true);
    hello.Post(rankd::RankServer::kEndpoint,
               [&fixed](const httplib::Request&, httplib::Response& res) { res.set_content(fixed, "text/plain"); });
    // The library listens with a backlog of 5, which drops SYNs when 32 clients connect at once
    // (a second each to retry); listen() again on the same socket raises it.
    int listenFd = -1;
    hello.set_socket_options([&listenFd](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenFd = sock;
    });
    int port = hello.bind_to_any_port("127.0.0.1");
    if (listenFd >= 0) ::listen(listenFd, SOMAXCONN);
    std::thread serving([&] { hello.listen_after_bind(); });
    while (!hello.is_running()) std::this_thread::yield();
    std::vector<std::vector<std::string>> bodies{{formOf({{"type", 3}, {"keyId", std::string(64, 'a')}, {"score", 1},
                                                          {"rankType", 1}, {"id", 50001}, {"override", false},
                                                          {"gameid", 50000}}, "20397146")}};
    std::vector<double> latencies;
    long total = 0, failures = 0;
    for (auto _ : state) {
        auto run = runLoad(port, bodies, [&fixed](const std::string& b) { return b == fixed; });
        state.SetIterationTime(run.seconds);
        latencies.insert(latencies.end(), run.latencies.begin(), run.latencies.end());
        total += kClients * kPerClient;
        failures += run.failures;
    }
    hello.stop();
    serving.join();
    report(state, latencies, total, failures);
}
BENCHMARK(BM_TrivialHello32Clients)->UseManualTime()->Iterations(4)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The slow crowd's connections are all let in (the per-address cap raised above 1,000), so the
// server really holds them while it serves the 32 clients.
rankd::RankConfig crowdConfig(rankd::RankConfig c) {
    c.connsPerAddress = 1100;
    return c;
}

void BM_UploadScore32Clients(benchmark::State& state) {
    auto dir = freshDir("upload");
    auto config = crowdConfig(benchConfig(dir));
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
    SlowCrowd crowd(server.port(), 1000);
    std::vector<double> latencies;
    long total = 0, failures = 0;
    int round = 0;
    for (auto _ : state) {
        // Rising scores, so every upload is a real write.
        std::vector<std::vector<std::string>> bodies(kClients);
        for (int i = 0; i < kClients; ++i) {
            for (int k = 0; k < kPerClient; ++k) {
                bodies[i].push_back(formOf({{"type", 3}, {"keyId", keys[i]}, {"score", round * kPerClient + k},
                                            {"rankType", 1}, {"id", 50001}, {"override", false}, {"gameid", 50000}},
                                           config.protocolKey));
            }
        }
        auto run = runLoad(server.port(), bodies, [&](const std::string& b) { return answered(b, config.protocolKey); });
        state.SetIterationTime(run.seconds);
        latencies.insert(latencies.end(), run.latencies.begin(), run.latencies.end());
        total += kClients * kPerClient;
        failures += run.failures;
        ++round;
    }
    report(state, latencies, total, failures);
    state.counters["commits"] = double(server.service().backend().commits());
    state.counters["crowd_open"] = double(server.http().open()) - kClients;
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

// The protocol work of one 20-row list without HTTP: what a worker spends on it.
void BM_GetRanksWithoutHttp(benchmark::State& state) {
    auto& board = bigBoard();
    rankd::RankServer server(board.config);
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string content = wrap({{"type", 4}, {"keyId", board.middleKey}, {"begin", 0}, {"end", 19}, {"id", 50001},
                                {"gameid", 50000}}, board.config.protocolKey);
    long bad = 0;
    for (auto _ : state) {
        if (!server.service().answerContent(content, "127.0.0.1")) ++bad;
    }
    state.counters["bad_answers"] = double(bad);
}
BENCHMARK(BM_GetRanksWithoutHttp)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The DES encryption alone of one 20-row list answer: the part of a list's time that is the
// protocol's cipher, whatever the server does around it.
void BM_CipherPerListAnswer(benchmark::State& state) {
    auto& board = bigBoard();
    std::string text = R"({"len":20,"myRank":{"isBreaking":false,"playerId":"50001","playerName":"P50000","rank":50001,"topScore":16666},"ranks":[)";
    for (int i = 0; i < 20; ++i) {
        if (i > 0) text += ',';
        text += R"({"isBreaking":false,"playerId":")" + std::to_string(100000 - i) + R"(","playerName":"P)" +
                std::to_string(99999 - i) + R"(","rank":)" + std::to_string(i + 1) + R"(,"topScore":33333})";
    }
    text += R"(],"state":0,"total":100000,"type":4})";
    rankd::AnswerCipher cipher(board.config.protocolKey, board.config.protocolMode);
    long bad = 0;
    for (auto _ : state) {
        auto out = cipher.encrypt(text);
        if (!out) ++bad;
        benchmark::DoNotOptimize(out);
    }
    state.counters["plain_bytes"] = double(text.size());
    state.counters["bad_answers"] = double(bad);
}
BENCHMARK(BM_CipherPerListAnswer)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// 20 rows from the top of the 100,000-player board, 32 clients, the slow crowd connected.
void BM_GetRanks32Clients(benchmark::State& state) {
    auto& board = bigBoard();
    rankd::RankServer server(crowdConfig(board.config));
    std::string error;
    if (!server.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::vector<std::string>> bodies{{formOf({{"type", 4}, {"keyId", board.middleKey}, {"begin", 0},
                                                          {"end", 19}, {"id", 50001}, {"gameid", 50000}},
                                                         board.config.protocolKey)}};
    {
        httplib::Client warm("127.0.0.1", server.port());  // loads the board's order once
        warm.Post(rankd::RankServer::kEndpoint, bodies[0][0], "application/x-www-form-urlencoded");
    }
    SlowCrowd crowd(server.port(), 1000);
    std::vector<double> latencies;
    long total = 0, failures = 0;
    for (auto _ : state) {
        auto run = runLoad(server.port(), bodies, [&](const std::string& b) {
            auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, b, board.config.protocolKey);
            json a = plain ? json::parse(*plain, nullptr, false) : json();
            return a.is_object() && a.value("len", 0) == 20;
        });
        state.SetIterationTime(run.seconds);
        latencies.insert(latencies.end(), run.latencies.begin(), run.latencies.end());
        total += kClients * kPerClient;
        failures += run.failures;
    }
    report(state, latencies, total, failures);
    state.counters["crowd_open"] = double(server.http().open()) - kClients;
}
BENCHMARK(BM_GetRanks32Clients)->UseManualTime()->Iterations(4)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // 1,000 crowd sockets on each side need more descriptors than the default soft limit.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
