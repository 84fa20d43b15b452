// kv-rankd-soak: runs kelvanto-rankd under a steady mixed load for a while and reports, every 10 s,
// what was answered, errors, p99 latency and the server's resident memory.
//   kv-rankd-soak --server PATH [--seconds N] [--clients N] [--report S]
// The load: players registered first, then uploads, lists from the top and around a player, cloud
// saves and loads, and a login a second, paced at 80 % of the peak measured in its first seconds.
// Fails (exit 1) on a transport failure, an answer code the load did not expect, an answer that is
// wrong (a list whose ranks do not run 1, 2, 3... with scores falling, or a player's own row not
// showing the best score that player's answered uploads put on the board), or resident
// memory growing by more than 10 % over the last part of the run (from one minute in, or half the
// run when it is shorter). Memory is sampled four times a second and each window's floor is what
// counts: a password hash holds its 64 MiB only while it runs, which is not growth.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "runtime/Cipher.h"

extern char** environ;

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
const char* const ENDPOINT = "/api/Test.php";
const std::string KEY = "20397146";

struct Options {
    std::string server;
    int seconds = 60;
    int clients = 8;
    int report = 10;
};

struct Stats {
    std::mutex m;
    std::vector<double> latencies;  // ms, this window
    long answered = 0, errors = 0, total = 0;
    std::string firstError;
    void add(double ms, bool ok, const std::string& what) {
        std::lock_guard<std::mutex> l(m);
        latencies.push_back(ms);
        ++total;
        if (ok) ++answered;
        else {
            ++errors;
            if (firstError.empty()) firstError = what;
        }
    }
};

long rssKb(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// One request, its answer object (an empty one on a transport or wrapping failure).
json call(httplib::Client& c, const json& req, bool& transportOk) {
    auto wrapped = rt::Cipher::encrypt(rt::Cipher::Algo::DES, req.dump(), KEY);
    httplib::Params form{{"content", wrapped.value_or("")}};
    auto res = c.Post(ENDPOINT, form);
    transportOk = res && res->status == 200;
    if (!transportOk) return json::object();
    auto plain = rt::Cipher::decrypt(rt::Cipher::Algo::DES, res->body, KEY);
    json a = plain ? json::parse(*plain, nullptr, false) : json();
    return a.is_object() ? a : json::object();
}

bool expected(const json& a, int type) {
    if (!a.contains("error")) return true;
    const int e = a.value("error", 0);
    return type == 8 && e == 10004;  // a load before the first save of that player
}

// What is wrong with a list answer: ranks must run on by one from the first row's, scores must not
// rise, and the player's own best on the board (`best`, from their answered uploads; 0 for none
// yet) must be what the answer shows as theirs. Empty when it is right.
std::string wrongList(const json& a, bool fromTop, long best) {
    if (a.contains("error")) return "";
    const json rows = a.value("ranks", json::array());
    if (!rows.is_array()) return "no rows";
    long rank = 0, score = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const long r = rows[i].value("rank", 0L), s = rows[i].value("topScore", 0L);
        if (i == 0 && fromTop && r != 1) return "the list from the top starts at rank " + std::to_string(r);
        if (i > 0 && r != rank + 1) return "rank " + std::to_string(r) + " after rank " + std::to_string(rank);
        if (i > 0 && s > score) return "score " + std::to_string(s) + " above " + std::to_string(score);
        rank = r;
        score = s;
    }
    const json me = a.value("myRank", json::object());
    if (best > 0 && me.value("topScore", 0L) != best)
        return "the player's best is " + std::to_string(best) + ", the board shows " + std::to_string(me.value("topScore", 0L));
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--server") o.server = v;
        else if (k == "--seconds") o.seconds = std::max(10, std::atoi(v.c_str()));
        else if (k == "--clients") o.clients = std::max(1, std::atoi(v.c_str()));
        else if (k == "--report") o.report = std::max(1, std::atoi(v.c_str()));
    }
    if (o.server.empty()) {
        std::fprintf(stderr, "usage: kv-rankd-soak --server PATH [--seconds N] [--clients N] [--report S]\n");
        return 2;
    }
    const auto dir = std::filesystem::temp_directory_path() / ("kv-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // Legitimate load from one address: per-address and per-key limits out of the way.
        std::ofstream conf(dir / "rankd.conf");
        conf << "db = " << (dir / "rank.db").string() << "\nlog = none\nrate_addr_per_sec = 0\nrate_key_per_sec = 0\n"
             << "rate_auth_per_sec = 0\nlock_address_failures = 1000000\nconns_per_address = 1000\n";
    }
    int out[2];
    if (::pipe(out) != 0) return 1;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    const std::string confPath = (dir / "rankd.conf").string();
    std::vector<std::string> args{o.server, "--config", confPath, "--port", "0", "--listen", "127.0.0.1"};
    std::vector<char*> av;
    for (auto& a : args) av.push_back(a.data());
    av.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, o.server.c_str(), &fa, nullptr, av.data(), environ) != 0) {
        std::fprintf(stderr, "soak: cannot start %s\n", o.server.c_str());
        return 1;
    }
    ::close(out[1]);
    // "listening on ADDR:PORT" tells the port.
    int port = 0;
    {
        std::string line;
        char ch;
        while (::read(out[0], &ch, 1) == 1 && ch != '\n') line += ch;
        auto colon = line.rfind(':');
        if (colon != std::string::npos) port = std::atoi(line.c_str() + colon + 1);
    }
    auto stop = [&](int code) {
        ::kill(pid, SIGTERM);
        int st = 0;
        ::waitpid(pid, &st, 0);
        std::filesystem::remove_all(dir);
        return code;
    };
    if (port <= 0) {
        std::fprintf(stderr, "soak: the server did not say where it listens\n");
        return stop(1);
    }

    // Players, one per client, and one more whose logins run beside the load (a login beyond the
    // server's sessions per player retires the oldest key, so it must not be a client's).
    std::vector<std::string> keys(static_cast<std::size_t>(o.clients) + 1);
    {
        httplib::Client c("127.0.0.1", port);
        for (int i = 0; i <= o.clients; ++i) {
            bool ok = false;
            json a = call(c, {{"type", 1}, {"username", "soak" + std::to_string(i) + "@kv.test"}, {"passworld", "pass1234"},
                              {"playername", "Soak" + std::to_string(i)}}, ok);
            if (!ok || !a.contains("Kid")) {
                std::fprintf(stderr, "soak: registering a player failed: %s\n", a.dump().c_str());
                return stop(1);
            }
            keys[static_cast<std::size_t>(i)] = a.value("Kid", "");
        }
    }

    Stats stats;
    std::atomic<bool> running{true};
    std::atomic<double> perClientGap{0};  // seconds between a client's requests; 0: as fast as it can
    std::atomic<bool> transportFailed{false};
    auto client = [&](int i) {
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        std::mt19937 rng(static_cast<unsigned>(i) * 7919u + 1);
        long n = 0;
        long best = 0;  // this player's best answered upload on the listed board
        auto next = Clock::now();
        while (running) {
            const int pick = static_cast<int>(rng() % 100);
            const std::string& key = keys[static_cast<std::size_t>(i)];
            json req;
            int type;
            if (pick < 40) {
                type = 3;
                req = {{"type", 3}, {"keyId", key}, {"score", static_cast<long>(rng() % 100000)}, {"rankType", 1},
                       {"id", 50001 + static_cast<int>(rng() % 7)}, {"override", false}, {"gameid", 50000}};
            } else if (pick < 65) {
                type = 4;
                req = {{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 19}, {"id", 50001}, {"gameid", 50000}};
            } else if (pick < 80) {
                type = 6;
                req = {{"type", 6}, {"keyId", key}, {"begin", -5}, {"end", 5}, {"id", 50001}, {"gameid", 50000}};
            } else if (pick < 92) {
                type = 7;
                req = {{"type", 7}, {"keyId", key}, {"json", "{\"level\":" + std::to_string(n % 50) + "}"},
                       {"id", 1 + static_cast<int>(rng() % 3)}, {"gameid", 50000}};
            } else {
                type = 8;
                req = {{"type", 8}, {"keyId", key}, {"gameid", 50000}};
            }
            const auto t0 = Clock::now();
            bool ok = false;
            json a = call(c, req, ok);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (!ok) transportFailed = true;
            std::string wrong;
            if (ok && (type == 4 || type == 6)) wrong = wrongList(a, type == 4, best);
            if (ok && type == 3 && req["id"] == 50001 && !a.contains("error"))
                best = std::max(best, req["score"].get<long>());
            stats.add(ms, ok && expected(a, type) && wrong.empty(),
                      !ok ? "transport failure" : "type " + std::to_string(type) + ": " + (wrong.empty() ? "" : wrong + ": ") + a.dump());
            ++n;
            if (const double gap = perClientGap; gap > 0) {
                next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(gap));
                std::this_thread::sleep_until(next);
            } else {
                next = Clock::now();
            }
        }
    };
    // A login a second beside the load: each costs a password hash.
    auto logins = [&] {
        httplib::Client c("127.0.0.1", port);
        while (running) {
            const auto t0 = Clock::now();
            bool ok = false;
            json a = call(c, {{"type", 5}, {"username", "soak" + std::to_string(o.clients) + "@kv.test"},
                              {"passworld", "pass1234"}}, ok);
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (!ok) transportFailed = true;
            stats.add(ms, ok && expected(a, 5), ok ? "login: " + a.dump() : "transport failure");
            std::this_thread::sleep_until(t0 + std::chrono::seconds(1));
        }
    };

    // Peak: a few seconds as fast as the clients go.
    std::vector<std::thread> threads;
    for (int i = 0; i < o.clients; ++i) threads.emplace_back(client, i);
    const int calibrate = 5;
    std::this_thread::sleep_for(std::chrono::seconds(calibrate));
    double peak;
    {
        std::lock_guard<std::mutex> l(stats.m);
        peak = double(stats.total) / calibrate;
        stats.latencies.clear();
    }
    perClientGap = o.clients / (0.8 * std::max(1.0, peak));
    threads.emplace_back(logins);
    std::printf("soak: peak %.0f requests/s; running at 80%% (%.0f/s) for %d s with %d clients\n", peak, 0.8 * peak,
                o.seconds, o.clients);
    std::fflush(stdout);

    // Resident memory four times a second; each report takes its window's floor and peak.
    std::mutex rssMutex;
    long windowFloor = -1, windowPeak = -1;
    std::thread sampler([&] {
        while (running) {
            const long kb = rssKb(pid);
            {
                std::lock_guard<std::mutex> l(rssMutex);
                if (kb > 0 && (windowFloor < 0 || kb < windowFloor)) windowFloor = kb;
                if (kb > windowPeak) windowPeak = kb;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });
    const auto start = Clock::now();
    long baseRss = -1, lastRss = -1, maxAfterBase = 0;
    const int baseAt = std::min(60, o.seconds / 2);
    long lastTotal = 0;
    int failures = 0;
    for (int t = o.report; t <= o.seconds; t += o.report) {
        std::this_thread::sleep_until(start + std::chrono::seconds(t));
        std::vector<double> lat;
        long total, errors;
        std::string first;
        {
            std::lock_guard<std::mutex> l(stats.m);
            lat.swap(stats.latencies);
            total = stats.total;
            errors = stats.errors;
            first = stats.firstError;
        }
        std::sort(lat.begin(), lat.end());
        const double p99 = lat.empty() ? 0 : lat[std::min(lat.size() - 1, static_cast<std::size_t>(lat.size() * 0.99))];
        long peakRss;
        {
            std::lock_guard<std::mutex> l(rssMutex);
            lastRss = windowFloor;
            peakRss = windowPeak;
            windowFloor = windowPeak = -1;
        }
        if (t >= baseAt && baseRss < 0) baseRss = lastRss;
        if (baseRss >= 0) maxAfterBase = std::max(maxAfterBase, lastRss);
        std::printf("soak: %4d s  %7.0f req/s  errors %ld  p99 %.1f ms  rss %ld KiB (peak %ld)\n", t,
                    double(total - lastTotal) / o.report, errors, p99, lastRss, peakRss);
        std::fflush(stdout);
        lastTotal = total;
        if (errors > 0 && failures == 0) {
            std::fprintf(stderr, "soak: unexpected answer: %s\n", first.c_str());
            failures = 1;
        }
    }
    running = false;
    for (auto& th : threads) th.join();
    sampler.join();
    if (transportFailed) {
        std::fprintf(stderr, "soak: a request got no answer\n");
        failures = 1;
    }
    if (baseRss > 0 && maxAfterBase > baseRss * 11 / 10) {
        std::fprintf(stderr, "soak: resident memory grew from %ld to %ld KiB\n", baseRss, maxAfterBase);
        failures = 1;
    }
    std::printf("soak: %s, %ld requests, memory %ld -> %ld KiB\n", failures ? "FAILED" : "ok", stats.total, baseRss,
                maxAfterBase);
    return stop(failures ? 1 : 0);
}
