// The PostgreSQL + Redis store with several servers on it: one brute-force ranking through two
// servers, shared keys and limits, a flushed or stale Redis, and PostgreSQL going away and back.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "RankdFixture.h"
#include "RedisClient.h"
#include "RedisRankIndex.h"
#include "SharedStores.h"

#include <pqxx/pqxx>

using nlohmann::json;

namespace {

// One line of a ranking as the tests compare it. Scores are compared exactly, without a tolerance,
// so a store that rounds a fraction fails the test.
struct Row {
    std::string name;
    long rank;
    double score;
    bool operator==(const Row&) const = default;
};

// Lets a failed comparison print rows in a readable form, such as P3#1=2.5 for P3 in first place
// with 2.5.
std::ostream& operator<<(std::ostream& os, const Row& r) { return os << r.name << "#" << r.rank << "=" << r.score; }

// Keeps the order of the answer, so comparing two vectors checks the sorting as well as the
// contents. An answer without "ranks" throws and fails the test.
std::vector<Row> rowsOf(const json& answer) {
    std::vector<Row> out;
    for (const auto& r : answer.at("ranks")) out.push_back({r["playerName"], r["rank"], r["topScore"].get<double>()});
    return out;
}

// Both begin and end are counted from 0 and both rows are included: 0 and 9 ask for the first ten
// places.
json ranksRequest(const std::string& key, int begin, int end, int board = 50001) {
    return {{"type", 4}, {"keyId", key}, {"begin", begin}, {"end", end}, {"id", board}, {"gameid", 50000}};
}

}  // namespace

// Puts two servers on one PostgreSQL and one Redis. SetUp only prepares the stores, so a test can
// still change config before it calls start() and then startSecond().
class SharedStore : public RankdFixture {
protected:
    void SetUp() override {
        RankdFixture::SetUp();
        useSharedStores(true);
    }
    void TearDown() override {
        // The second server goes first, while the clock it reads and the stores it uses still
        // exist; the base class then takes down the rest.
        client2.reset();
        server2.reset();
        RankdFixture::TearDown();
    }
    // A second server on the same PostgreSQL and Redis, with the same settings and clock.
    void startSecond() {
        // The clock reads nowMs at each call, so a test that moves nowMs forward moves the time of
        // both servers together.
        server2 = std::make_unique<rankd::RankServer>(config, [this] { return nowMs.load(); });
        std::string error;
        ASSERT_TRUE(server2->start(error)) << error;
        client2 = std::make_unique<httplib::Client>("127.0.0.1", server2->port());
        client2->set_read_timeout(30);
    }
    // Sends one request through server 0 or, for any other number, the second one. A transport
    // failure is recorded and a null value returned, since ASSERT macros cannot be used in a
    // function that returns a value.
    json callOn(int which, const json& request) {
        auto& c = which == 0 ? *client : *client2;
        auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", encrypt(request)}});
        if (!res || res->status != 200) {
            ADD_FAILURE() << "HTTP failure";
            return json();
        }
        return decodeAnswer(res->body);
    }
    json uploadOn(int which, const std::string& key, double score, bool override = false, int board = 50001) {
        return callOn(which, {{"type", 3}, {"keyId", key}, {"score", score}, {"rankType", 1}, {"id", board},
                              {"override", override}, {"gameid", 50000}});
    }
    SharedStores& stores() { return SharedStores::instance(); }

    std::unique_ptr<rankd::RankServer> server2;
    std::unique_ptr<httplib::Client> client2;
};

// Plays 150 random uploads against both servers and against a simple model in memory, then
// compares ranks and pages. Requests alternate between the servers, so each must see what the
// other has written.
TEST_F(SharedStore, TwoServersMatchABruteForceRankingWithFractionalAndLargeScores) {
    constexpr int kPlayers = 24;
    config.maxRows = 10;
    start();
    startSecond();
    std::vector<std::string> keys;
    for (int i = 0; i < kPlayers; ++i) {
        json a = callOn(i % 2, {{"type", 1}, {"username", "p" + std::to_string(i) + "@kv.test"},
                                {"passworld", "pass1234"}, {"playername", "P" + std::to_string(i)}});
        ASSERT_EQ(a["state"], 0) << a.dump();
        keys.push_back(a["Kid"]);
    }
    // The repeated 2.5 makes ties likely even between different players. The large values sit
    // close together or carry a half: 1e12 and 1e12 + 0.5 would become equal if a score were cut
    // to an integer or a float on its way through the stores.
    const double values[] = {0, 1, 2.5, 2.5, 7.25, 1e12, 1e12 + 0.5, 123456789012345.5, 999999999999999.0, -3.75};
    // A fixed seed repeats the same run, so a failure can be reproduced.
    std::mt19937 rng(4242);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // What the model knows of a player: the score that counts and when it was set. A smaller seq
    // wins a tie, so whoever reached a score first stays ahead.
    struct Stored {
        double score;
        long seq;
    };
    std::vector<std::optional<Stored>> model(kPlayers);
    long seq = 0;
    for (int op = 0; op < 150; ++op) {
        int p = pick(0, kPlayers - 2);  // the last player never uploads
        double score = values[pick(0, int(std::size(values)) - 1)];
        bool override = pick(0, 4) == 0;
        json a = uploadOn(op % 2, keys[p], score, override);
        ASSERT_EQ(a["state"], 0) << a.dump();
        auto& m = model[p];
        // Without override only a higher score replaces the old one; with override any different
        // score does, even a lower one. Repeating the same score changes nothing, seq included, so
        // the player keeps the place in a tie. A player with 7.25 who sends 1 stays at 7.25, but
        // with override drops to 1 and gets a new seq.
        if (!m || (override ? score != m->score : score > m->score)) m = Stored{score, seq++};
        EXPECT_EQ(a["topScore"].get<double>(), m->score);

        // The full comparison runs after each tenth upload, at op 9, 19 and so on.
        if (op % 10 != 9) continue;
        std::vector<int> order;
        for (int i = 0; i < kPlayers; ++i) {
            if (model[i]) order.push_back(i);
        }
        // Higher scores first, and among equal scores the one set earlier. Players without a score
        // were left out above.
        std::sort(order.begin(), order.end(), [&](int x, int y) {
            return model[x]->score != model[y]->score ? model[x]->score > model[y]->score : model[x]->seq < model[y]->seq;
        });
        const long n = long(order.size());
        // The rank the upload answered, on the server it went through.
        EXPECT_EQ(a["rank"], std::find(order.begin(), order.end(), p) - order.begin() + 1);
        for (int which = 0; which < 2; ++which) {
            // begin can equal n, one past the last row, which must give an empty page and not an
            // error. The span can reach 13 rows, more than the limit of 10 set in maxRows.
            int begin = pick(0, int(n)), end = begin + pick(0, 12);
            int asker = pick(0, kPlayers - 1);
            json top = callOn(which, ranksRequest(keys[asker], begin, end));
            ASSERT_EQ(top["state"], 0) << top.dump();
            std::vector<Row> want;
            // A page ends at the first of three limits: the asked end, the last row, or ten rows.
            // With n = 23, begin = 5 and end = 17 these are 17, 22 and 14, so rows 5 to 14 are
            // expected, with ranks 6 to 15.
            for (long i = begin; i <= std::min<long>({end, n - 1, begin + 9L}); ++i) {
                want.push_back({"P" + std::to_string(order[i]), i + 1, model[order[i]]->score});
            }
            EXPECT_EQ(rowsOf(top), want) << "server " << which << " rows " << begin << ".." << end;
            EXPECT_EQ(top["total"], n);
            // The asker's own rank counts over the whole board, whatever page was asked for, and
            // is 0 for a player without a score.
            long myRank = model[asker] ? std::find(order.begin(), order.end(), asker) - order.begin() + 1 : 0;
            EXPECT_EQ(top["myRank"]["rank"], myRank);
        }
    }
}

TEST_F(SharedStore, KeysLockoutsAndKeyLimitsHoldOnEveryServer) {
    config.rateKeyPerSec = 1;
    config.rateKeyBurst = 4;
    start();
    startSecond();
    std::string key = registerPlayer("Ava");
    // A key from one server works on the other; the key's budget is one for both.
    int ok = 0;
    // The clock stands still, so no budget comes back during the loop. A burst of 4 lets four of
    // the six uploads through; with a separate budget on each server, three would reach each one
    // and all six would pass.
    for (int i = 0; i < 6; ++i) ok += uploadOn(i % 2, key, i)["state"] == 0;
    EXPECT_EQ(ok, 4);
    EXPECT_EQ(uploadOn(1, key, 9)["error"], 10001);
    // Two seconds at one request per second are enough for another upload.
    nowMs += 2000;
    EXPECT_EQ(uploadOn(1, key, 9)["state"], 0);

    // Five wrong passwords spread over both servers lock the account on both.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(callOn(i % 2, {{"type", 5}, {"username", "ava@kv.test"}, {"passworld", "wrong999"}})["error"], 12002);
    }
    // Now the password is right and the answer is still 12002, the same as for a wrong one.
    // Neither server saw five failures itself: three went to the first and two to the second.
    for (int which = 0; which < 2; ++which) {
        EXPECT_EQ(callOn(which, {{"type", 5}, {"username", "ava@kv.test"}, {"passworld", "pass1234"}})["error"], 12002);
    }
    // The lock ends by the servers' clock, so moving it 61 seconds ahead is enough and the test
    // need not wait.
    nowMs += 61000;
    EXPECT_EQ(callOn(1, {{"type", 5}, {"username", "ava@kv.test"}, {"passworld", "pass1234"}})["state"], 0);
}

TEST_F(SharedStore, AFlushedOrStaleRedisStillGivesTheRightRanks) {
    start();
    startSecond();
    std::vector<std::string> keys;
    for (int i = 0; i < 6; ++i) keys.push_back(registerPlayer("F" + std::to_string(i)));
    // F0 gets 0.5, F1 gets 10.5, up to F5 with 50.5, so the expected order is the reverse of the
    // registration.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(uploadOn(i % 2, keys[i], 10 * i + 0.5)["state"], 0);
    auto names = [&](int which) {
        std::vector<std::string> out;
        json a = callOn(which, ranksRequest(keys[0], 0, 9));
        EXPECT_EQ(a["state"], 0) << a.dump();
        for (const auto& r : a["ranks"]) out.push_back(r["playerName"]);
        return out;
    };
    const std::vector<std::string> want{"F5", "F4", "F3", "F2", "F1", "F0"};
    EXPECT_EQ(names(0), want);

    stores().flushRedis();
    EXPECT_EQ(names(1), want);  // rebuilt from PostgreSQL
    // The page holds only the first row, so F0's rank of 6 has to come from the whole rebuilt
    // board.
    EXPECT_EQ(callOn(0, ranksRequest(keys[0], 0, 0))["myRank"]["rank"], 6);
    // Uploads after the flush, before any read: the set is behind and is rebuilt on the read.
    stores().flushRedis();
    // F0 now has 100, above the 50.5 of F5. The next read must list all six players, not just the
    // one who uploaded after the flush.
    EXPECT_EQ(uploadOn(0, keys[0], 100)["rank"], 1);
    EXPECT_EQ(names(1), (std::vector<std::string>{"F0", "F5", "F4", "F3", "F2", "F1"}));

    // A commit whose Redis write never came (a crash in between): a PostgreSQL board counter's
    // version is ahead and the set holds an old order; the next read notices and rebuilds.
    stores().sql("UPDATE scores SET score = 1000 WHERE player_id = (SELECT id FROM players WHERE player_name = 'F1');"
                 "UPDATE board_counts SET version = version + 1 WHERE shard = (SELECT max(shard) FROM board_counts);");
    // F1 has 1000 now, above F0's 100. The read on the first server repairs the shared set, and
    // the second server must give the same order.
    EXPECT_EQ(names(0), (std::vector<std::string>{"F1", "F0", "F5", "F4", "F3", "F2"}));
    EXPECT_EQ(names(1), (std::vector<std::string>{"F1", "F0", "F5", "F4", "F3", "F2"}));
}

TEST_F(SharedStore, WithoutPostgresAnswersTheStorageErrorAndRecovers) {
    // Keeps the wait for the database short, as several requests below run while it is down.
    config.dbBusyMs = 500;
    start();
    std::string key = registerPlayer("Ava");
    ASSERT_EQ(upload(key, 5)["state"], 0);
    EXPECT_EQ(client->Get("/health")->status, 200);

    stores().stopPostgres();
    // A write, a list and a login must all give the storage error as a normal answer of the
    // protocol, and the health check must turn to 503.
    EXPECT_EQ(upload(key, 6)["error"], 10000);
    EXPECT_EQ(call(ranksRequest(key, 0, 9))["error"], 10000);
    EXPECT_EQ(call({{"type", 5}, {"username", "ava@kv.test"}, {"passworld", "pass1234"}})["error"], 10000);
    EXPECT_EQ(client->Get("/health")->status, 503);

    // Only PostgreSQL is started again. The server keeps running, so it has to get working
    // connections back by itself.
    ASSERT_TRUE(stores().startPostgres()) << stores().error();
    EXPECT_EQ(client->Get("/health")->status, 200);
    json a = upload(key, 7);
    EXPECT_EQ(a["state"], 0) << a.dump();
    // The upload of 6 was refused while the database was down; 7 beats the stored 5 and is kept.
    EXPECT_EQ(a["topScore"], 7);
    EXPECT_EQ(call(ranksRequest(key, 0, 9))["ranks"][0]["topScore"], 7);
}

// Every PostgreSQL process stopped, not dead: PostgreSQL enforces none of its time-outs and the
// kernel keeps its sockets alive, so only the server's own deadlines end the waits.
TEST_F(SharedStore, AFrozenPostgresIsAnsweredWithinTheDeadlineAndServiceComesBack) {
    using namespace std::chrono;
    // One second is the deadline under test. Four connections are fewer than the six clients, so
    // requests can also have to wait for a connection, and that wait must end in time too.
    config.dbBusyMs = 1000;
    config.pgConnections = 4;
    start();
    constexpr int kClients = 6;
    std::vector<std::string> keys;
    for (int i = 0; i < kClients; ++i) keys.push_back(registerPlayer("L" + std::to_string(i)));
    // Generous slack over the deadline for a loaded machine; a hang would last the whole freeze.
    const auto bound = milliseconds(config.dbBusyMs + 1500);

    // Steps of the test, set by the main thread and read by the clients, hence the atomic below.
    // Finished ends their loops.
    enum Phase { Before, Frozen, Thawed, Finished };
    std::atomic<int> phase{Before};
    // One request as a client saw it. The defaults stand for a failed one, so a request without a
    // usable answer never counts as a success.
    struct Seen {
        int phase = 0, endPhase = 0;  // when it was sent, when it was answered
        bool http = false;
        int state = -1, error = 0;
        milliseconds took{};
        int score = -1;  // the upload's score; -1 for a list
    };
    // Guards seen while the clients run; the condition variable wakes waitFor() after each new
    // entry.
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<std::vector<Seen>> seen(kClients);
    std::vector<std::thread> load;
    for (int i = 0; i < kClients; ++i) {
        // i is captured by value, because the loop goes on counting while the thread runs.
        load.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", server->port());
            c.set_read_timeout(30);
            for (int n = 1; phase != Finished; ++n) {
                Seen s;
                s.phase = phase;
                json request = ranksRequest(keys[i], 0, 9);
                // Two of three requests are uploads and the third is a list: n = 1 and 2 upload, 3
                // lists, 4 and 5 upload. The score is n itself, so each upload beats the client's
                // earlier ones and has to be written.
                if (n % 3 != 0) {
                    s.score = n;
                    request = {{"type", 3}, {"keyId", keys[i]}, {"score", n}, {"rankType", 1}, {"id", 50001},
                               {"override", false}, {"gameid", 50000}};
                }
                auto t0 = steady_clock::now();
                auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", encrypt(request)}});
                s.took = duration_cast<milliseconds>(steady_clock::now() - t0);
                // The phase is read again after the answer, so that a request which lived through
                // a change of phase can be told apart later.
                s.endPhase = phase;
                s.http = res && res->status == 200;
                if (s.http) {
                    json a = decodeAnswer(res->body);
                    s.state = a.value("state", -1);
                    s.error = a.value("error", 0);
                }
                {
                    // The lock ends before the notification, so the woken thread can take the
                    // mutex at once.
                    std::lock_guard lock(mutex);
                    seen[i].push_back(s);
                }
                answered.notify_all();
            }
        });
    }
    // Until every client saw `count` answers started in `p` (successes only with `ok`).
    auto waitFor = [&](int p, int count, bool ok) {
        std::unique_lock lock(mutex);
        // Gives up after 60 seconds and returns false, so a server that hangs fails the test
        // without blocking it for good.
        return answered.wait_for(lock, seconds(60), [&] {
            for (const auto& mine : seen) {
                int n = 0;
                // Each client must reach the count by itself; a fast one cannot make up for one
                // that is stuck.
                for (const auto& s : mine) n += s.phase == p && (!ok || s.state == 0);
                if (n < count) return false;
            }
            return true;
        });
    };
    // Must run before anything can leave the test: destroying a thread that has not been joined
    // ends the whole process.
    auto stopLoad = [&] {
        phase = Finished;
        for (auto& t : load) t.join();
    };

    // The waits only store their results here. An ASSERT at this point would return with the
    // clients still running, or with PostgreSQL still frozen.
    bool flowing = waitFor(Before, 2, true);
    // The freeze comes before the new phase, so a request marked Frozen was sent when PostgreSQL
    // had already stopped.
    stores().freezePostgres(true);
    phase = Frozen;
    bool frozenAnswered = waitFor(Frozen, 3, false);
    auto t0 = steady_clock::now();
    auto health = client->Get("/health");
    auto healthTook = steady_clock::now() - t0;
    phase = Thawed;  // before the thaw: what is answered from now on may have been served
    stores().freezePostgres(false);
    bool back = waitFor(Thawed, 2, true);
    stopLoad();

    ASSERT_TRUE(flowing);
    ASSERT_TRUE(frozenAnswered);
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    EXPECT_LE(healthTook, milliseconds(1000 + 1500));
    // All clients have been joined, so seen can be read without the lock from here on.
    for (const auto& mine : seen) {
        for (const auto& s : mine) {
            // Only requests sent and answered within the freeze are judged. One that began earlier
            // may still have been served, and one that ended later may have been helped by the
            // thaw.
            if (s.phase != Frozen || s.endPhase != Frozen) continue;
            EXPECT_TRUE(s.http);
            EXPECT_EQ(s.error, 10000) << "state " << s.state;
            EXPECT_LE(s.took, bound);
        }
    }
    EXPECT_TRUE(back);
    EXPECT_EQ(client->Get("/health")->status, 200);
    // No acknowledged upload was lost: each stored score is at least the best one answered.
    json top = call(ranksRequest(keys[0], 0, 9));
    ASSERT_EQ(top["state"], 0) << top.dump();
    ASSERT_EQ(top["ranks"].size(), std::size_t(kClients));
    for (const auto& row : top["ranks"]) {
        // Players are named L0 to L5, so the digit after the L leads to the client that played for
        // them.
        int i = std::stoi(row["playerName"].get<std::string>().substr(1));
        int best = 0;
        for (const auto& s : seen[i]) {
            // Only uploads answered with success count; lists carry -1 and never do. The stored
            // score may be higher than this best, as an upload answered with an error may still
            // have been written: after a success with 8 and an error for 10, both 8 and 10 are
            // accepted.
            if (s.score > best && s.state == 0) best = s.score;
        }
        EXPECT_GE(row["topScore"].get<double>(), best) << row.dump();
    }
}

TEST_F(SharedStore, TheDatabaseHoldsNeitherPasswordsNorLoginKeys) {
    start();
    json reg = call({{"type", 1}, {"username", "zoe@kv.test"}, {"passworld", "Tulip4242"}, {"playername", "Zoe"}});
    ASSERT_EQ(reg["state"], 0);
    std::string key = reg["Kid"];
    ASSERT_EQ(upload(key, 3)["state"], 0);  // the key's rate bucket is a row too
    // Looks into the tables over a connection of its own, past the server, to see what is really
    // stored.
    pqxx::connection c(stores().pgConnection());
    pqxx::nontransaction n(c);
    std::string all;
    for (const char* table : {"players", "sessions", "rate_buckets", "login_failures"}) {
        // t::text turns a whole row into one text, so the search covers its columns without naming
        // them.
        for (const auto& row : n.exec(std::string("SELECT t::text FROM ") + table + " AS t")) all += row[0].c_str();
    }
    for (const std::string& secret : {std::string("Tulip4242"), key}) EXPECT_EQ(all.find(secret), std::string::npos);
    // Shows that the dump really holds the password's hash; with empty tables the search above
    // would pass without proving anything.
    EXPECT_NE(all.find("$argon2id$"), std::string::npos);
}

TEST_F(SharedStore, AHiddenPlayerLeavesTheBoardsOfEveryServer) {
    config.adminToken = "operator-token-0123456789";
    // Port 0 lets the system choose a free port, which adminPort() gives back once the server
    // runs.
    config.adminPort = 0;
    start();
    startSecond();
    // The order matters: the stores start empty and Bob registers second, so he is the player with
    // id 2 in the form below.
    std::string ava = registerPlayer("Ava"), bob = registerPlayer("Bob");
    ASSERT_EQ(uploadOn(0, ava, 5)["state"], 0);
    ASSERT_EQ(uploadOn(1, bob, 7)["state"], 0);
    auto top = [&](int which) {
        std::vector<std::string> out;
        json a = callOn(which, ranksRequest(ava, 0, 9));
        EXPECT_EQ(a["state"], 0) << a.dump();
        for (const auto& r : a["ranks"]) out.push_back(r["playerName"]);
        return out;
    };
    // This read makes sure the set exists before Bob is hidden, so the test covers removal from a
    // filled set and not just a first build.
    ASSERT_EQ(top(1), (std::vector<std::string>{"Bob", "Ava"}));  // the set is in Redis now

    httplib::Client console("127.0.0.1", server->adminPort());
    auto login = console.Post("/admin/login", "operator=admin&token=" + config.adminToken, "application/x-www-form-urlencoded");
    ASSERT_EQ(login->status, 303);
    std::string cookie = login->get_header_value("Set-Cookie");
    // A client sends back only the name and value of a cookie, so the attributes after the first
    // semicolon are cut off.
    httplib::Headers auth{{"Cookie", cookie.substr(0, cookie.find(';'))}};
    std::string page = console.Get("/admin", auth)->body;
    auto at = page.find("name=\"csrf\" value=\"");
    ASSERT_NE(at, std::string::npos);
    // 19 is the length of the searched text, so the token starts right behind it and takes the
    // next 64 characters. The form needs it as well as the cookie.
    std::string form = "csrf=" + page.substr(at + 19, 64) + "&id=2&hidden=1&reason=abuse";
    ASSERT_EQ(console.Post("/admin/hide", auth, form, "application/x-www-form-urlencoded")->status, 303);
    // The console belongs to the first server, yet Bob must be gone from the second one's list
    // too.
    for (int which = 0; which < 2; ++which) EXPECT_EQ(top(which), std::vector<std::string>{"Ava"}) << which;
    // Hiding also stops new scores: Bob's upload through the other server is refused.
    EXPECT_EQ(uploadOn(1, bob, 9)["error"], 1003);
}

// Two writers (of one server or two) may send changes of one player to Redis in either order,
// and each counter's changes only in order. Out of order, the set must not keep two entries of
// the player or skip a change: it is marked stale and a reader rebuilds it.
TEST(SharedRedisIndex, ChangesOfOnePlayerOutOfOrderMarkTheSetStale) {
    auto& stores = SharedStores::instance();
    ASSERT_TRUE(stores.ok()) << stores.error();
    stores.flushRedis();
    rankd::RedisClient client(stores.redisAddress(), 5000);
    rankd::RedisRankIndex index(client, "t:");
    // Asks for the whole set whatever its size, so the rows can be checked in full.
    auto all = [](std::int64_t total, std::int64_t) { return rankd::RankBackend::Window{0, total}; };
    using Change = rankd::RedisRankIndex::Change;
    // Player 7 went 10 -> 20 on counter 1, then 20 -> 30 on counter 2; player 8 stays at 15.
    const Change first{50000, 50001, 1, 1, 20, 2, 7, 1}, second{50000, 50001, 2, 1, 30, 3, 7, 2};
    // What a reader would know from PostgreSQL once both changes are committed: counters 1 and 2
    // each stand at version 1.
    const rankd::RedisRankIndex::Versions after{{1, 1}, {2, 1}};
    struct Case {
        const char* name;
        std::vector<Change> order;
        bool fresh;
    };
    // In the second case both counters end at the versions the reader expects, so the counters
    // alone would look complete; the wrong order of the player's changes has to be noticed
    // separately. In the third, counter 1 jumps to version 2 without its version 1.
    for (const auto& c : std::vector<Case>{{"in order", {first, second}, true},
                                           {"the later first", {second, first}, false},
                                           {"a counter's second change before its first",
                                            {Change{50000, 50001, 1, 2, 30, 3, 7, 2}}, false}}) {
        // Starts each case from the same set, with player 7 at 10 and player 8 at 15, and replaces
        // what the case before left behind as stale.
        index.rebuild(50000, 50001, {}, {{7, 10, 1}, {8, 15, 0}});
        auto ranks = index.applyAll(c.order);
        auto view = index.read(50000, 50001, c.order.size() == 2 ? after : rankd::RedisRankIndex::Versions{{1, 2}}, 8,
                               std::int64_t(0), all);
        // A stale set gives no view at all, and the change that revealed the problem gets no rank,
        // so a wrong rank cannot be passed on.
        if (!c.fresh) {
            EXPECT_FALSE(view) << c.name;
            EXPECT_FALSE(ranks.back()) << c.name;
            continue;
        }
        ASSERT_TRUE(view) << c.name;
        ASSERT_EQ(view->rows.size(), 2u) << c.name;
        EXPECT_EQ(view->rows[0].playerId, 7);
        EXPECT_EQ(view->rows[0].score, 30);
        // The reader is player 8, whose 15 is now behind the 30 of player 7.
        EXPECT_EQ(view->myRank, 2);
        // One rank per change: player 7 passes the 15 with 20 already and stays first with 30.
        EXPECT_EQ(ranks, (std::vector<std::optional<std::int64_t>>{1, 1}));
    }
    // A reader that knows a counter Redis has not seen finds the set behind.
    index.rebuild(50000, 50001, {{3, 4}}, {{8, 15, 0}});
    // The set was built with counter 3 at version 4, which is just what this reader knows.
    EXPECT_TRUE(index.current(50000, 50001, {{3, 4}}));
    // Counter 5 is unknown to the set. It must count as behind, although the version of counter 3
    // still matches.
    EXPECT_FALSE(index.current(50000, 50001, {{3, 4}, {5, 1}}));
}
