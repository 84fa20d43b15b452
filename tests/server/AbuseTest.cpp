// Connection-level and account-level abuse from one address while another address is served:
// slow heads and bodies, idle and reconnecting sockets, pipelining, a registration flood, a
// locked database. Slow clients are driven step by step between the other client's requests, so
// nothing here sleeps; waits for the server to close a socket are bounded polls.
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "HttpParser.h"
#include "HttpServer.h"
#include "RankdFixture.h"
#include "RankService.h"
#include "SqliteBackend.h"
#include "SqliteDb.h"

using nlohmann::json;

namespace {

// A blocking TCP socket from a chosen loopback source address.
class RawSocket {
public:
    RawSocket(const char* from, int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in src{};
        src.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &src.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&src), sizeof src);
        sockaddr_in dst{};
        dst.sin_family = AF_INET;
        dst.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &dst.sin_addr);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&dst), sizeof dst) == 0;
    }
    ~RawSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    bool connected() const { return connected_; }
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // True once the server closed the connection (EOF or reset), waiting at most `ms`.
    bool closedWithin(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        char buf[4096];
        ssize_t r = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (r > 0) received_.append(buf, static_cast<std::size_t>(r));
        return r == 0 || (r < 0 && errno != EAGAIN);
    }
    // Reads one whole HTTP answer (head and Content-Length body); nullopt on EOF first.
    std::optional<std::pair<int, std::string>> readAnswer() {
        while (true) {
            auto headEnd = received_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                auto lenAt = received_.find("Content-Length: ");
                std::size_t len = lenAt < headEnd ? std::stoul(received_.substr(lenAt + 16)) : 0;
                if (received_.size() >= headEnd + 4 + len) {
                    int status = std::stoi(received_.substr(9, 3));
                    std::string body = received_.substr(headEnd + 4, len);
                    received_.erase(0, headEnd + 4 + len);
                    return std::make_pair(status, body);
                }
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10000) <= 0) return std::nullopt;
            char buf[4096];
            ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
            if (r <= 0) return std::nullopt;
            received_.append(buf, static_cast<std::size_t>(r));
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    std::string received_;
};

std::string post(const std::string& body, bool close = false) {
    return "POST /api/Test.php HTTP/1.1\r\nHost: rankd\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: " + std::to_string(body.size()) + (close ? "\r\nConnection: close" : "") + "\r\n\r\n" + body;
}

}  // namespace

class Abuse : public RankdFixture {
protected:
    json uploadWithin(int seconds, const std::string& key, double score) {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(seconds);
        json req = {{"type", 3}, {"keyId", key}, {"score", score}, {"rankType", 1}, {"id", 50001},
                    {"override", false}, {"gameid", 50000}};
        auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", encrypt(req)}});
        if (!res || res->status != 200) return json{{"http", res ? res->status : -1}};
        return decodeAnswer(res->body);
    }
    std::string form(const json& request) { return "content=" + httplib::detail::encode_query_param(encrypt(request)); }
    json callOn(httplib::Client& c, const json& request) {
        auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", encrypt(request)}});
        if (!res || res->status != 200) return json{{"http", res ? res->status : -1}};
        return decodeAnswer(res->body);
    }
};

namespace {

json list(const std::string& key, int board) {
    return {{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 9}, {"id", board}, {"gameid", 50000}};
}

std::vector<std::string> names(const json& answer) {
    std::vector<std::string> out;
    for (const auto& r : answer.value("ranks", json::array())) out.push_back(r.value("playerName", ""));
    return out;
}

// Stands in for a database that keeps every reader waiting (a lock held elsewhere): each read
// of the server's read connections waits until release(). Released at the latest when it ends,
// so a failing test still stops.
class HeldDatabase {
public:
    explicit HeldDatabase(rankd::SqliteBackend& backend) : backend_(backend), state_(std::make_shared<State>()) {
        backend_.setReadHook([state = state_] {
            std::unique_lock lock(state->mutex);
            ++state->waiting;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return !state->held; });
        });
    }
    ~HeldDatabase() { release(); }
    // Whether a reader reached the database (bounded, so a miss that never comes fails).
    bool readerWaits() {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, std::chrono::seconds(10), [&] { return state_->waiting > 0; });
    }
    int waiting() {
        std::lock_guard lock(state_->mutex);
        return state_->waiting;
    }
    void release() {
        backend_.setReadHook(nullptr);
        std::lock_guard lock(state_->mutex);
        state_->held = false;
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = true;
        int waiting = 0;
    };
    rankd::SqliteBackend& backend_;
    std::shared_ptr<State> state_;
};

}  // namespace

// The sockets' thread never reads the database: a request that needs it (a key, a name or a
// board not in memory, as every request with an attacker's fresh keys) waits on a worker, and a
// list in memory from someone else is answered meanwhile.
TEST_F(Abuse, ARequestWaitingForTheDatabaseHoldsUpNoListInMemory) {
    start();
    auto& backend = dynamic_cast<rankd::SqliteBackend&>(server->service().backend());
    std::string ava = registerPlayer("Ava"), bob = registerPlayer("Bob"), cid = registerPlayer("Cid"),
                dan = registerPlayer("Dan");
    ASSERT_EQ(upload(ava, 5)["state"], 0);
    ASSERT_EQ(upload(ava, 6, 50002)["state"], 0);
    json danOn2 = upload(dan, 8, 50002);
    ASSERT_EQ(danOn2["state"], 0);
    const std::int64_t danId = std::stoll(danOn2.value("playerId", "0"));
    ASSERT_EQ(names(call(list(ava, 50002))), (std::vector<std::string>{"Dan", "Ava"}));
    const struct {
        const char* what;
        std::function<void()> prepare;
        json request;
        std::vector<std::string> listed;  // for lists: the names the answer shows
    } cases[] = {
        {"a list with a key not in memory", [] {}, list(bob, 50001), {"Ava"}},
        {"an upload with a key not in memory", [] {},
         {{"type", 3}, {"keyId", cid}, {"score", 3}, {"rankType", 1}, {"id", 50001}, {"override", false}, {"gameid", 50000}},
         {}},
        {"a list of a board reloading after a removal",
         [&] { ASSERT_TRUE(backend.removeScore(danId, 50000, 50002, {nowMs.load(), "op", "remove_score", "Dan", "test"})); },
         list(ava, 50002), {"Ava"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(call(list(ava, 50001))["state"], 0);  // Ava's list is in memory, names included
        c.prepare();
        HeldDatabase held(backend);
        auto waiting = std::async(std::launch::async, [&] {
            httplib::Client other("127.0.0.1", server->port());
            other.set_read_timeout(30);
            return callOn(other, c.request);
        });
        ASSERT_TRUE(held.readerWaits());
        json meanwhile = call(list(ava, 50001));
        EXPECT_EQ(meanwhile["state"], 0) << meanwhile.dump();
        EXPECT_FALSE(names(meanwhile).empty());
        EXPECT_EQ(held.waiting(), 1);  // the list in memory read nothing
        EXPECT_NE(waiting.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        held.release();
        json answer = waiting.get();
        EXPECT_EQ(answer["state"], 0) << answer.dump();
        if (!c.listed.empty()) {
            EXPECT_EQ(names(answer), c.listed);
        }
    }
}

TEST_F(Abuse, SlowAndIdleSocketsFromOneAddressDoNotStopAnother) {
    config.threads = 4;
    config.connsPerAddress = 16;
    start();
    std::string key = registerPlayer("Ava");
    // Three kinds of abuser, reconnecting whenever the server drops one.
    enum Kind { SlowHead, SlowBody, Idle };
    struct Abuser {
        Kind kind;
        std::unique_ptr<RawSocket> s;
    };
    std::vector<Abuser> abusers;
    auto open = [&](Abuser& a) {
        a.s = std::make_unique<RawSocket>("127.0.0.2", server->port());
        if (a.kind == SlowHead) a.s->send("POST /api/Test.php HTTP/1.1\r\nHost: x\r\n");
        if (a.kind == SlowBody) a.s->send("POST /api/Test.php HTTP/1.1\r\nContent-Length: 5000\r\n\r\ncontent=");
    };
    for (int i = 0; i < 96; ++i) abusers.push_back({Kind(i % 3), nullptr});
    for (auto& a : abusers) open(a);
    for (int round = 0; round < 12; ++round) {
        for (auto& a : abusers) {
            if (a.s->closedWithin(0)) open(a);
            else if (a.kind == SlowHead) a.s->send("X");
            else if (a.kind == SlowBody) a.s->send("A");
        }
        json up = uploadWithin(2, key, round);
        EXPECT_EQ(up.value("state", -1), 0) << "round " << round << ": " << up.dump();
    }
    EXPECT_GT(server->http().refused(), 0u);  // most of the 96 never got a connection
    EXPECT_LE(server->http().open(), 16u + 4u);
}

TEST_F(Abuse, DeadlinesCloseSlowHeadsSlowBodiesAndIdleConnections) {
    config.headerTimeoutMs = 300;
    config.bodyTimeoutMs = 300;
    config.idleTimeoutMs = 300;
    start();
    // Bytes keep coming faster than any of the deadlines, so only a deadline on the whole head
    // or body closes these, not one on silence.
    auto dribbledUntilClosed = [&](RawSocket& s, const std::string& byte) {
        for (int i = 0; i < 400; ++i) {
            if (!s.send(byte) || s.closedWithin(50)) return true;
        }
        return false;
    };
    RawSocket head("127.0.0.2", server->port());
    head.send("POST /api/Test.php HTTP/1.1\r\n");
    EXPECT_TRUE(dribbledUntilClosed(head, "X"));
    RawSocket body("127.0.0.2", server->port());
    body.send("POST /api/Test.php HTTP/1.1\r\nContent-Length: 1000\r\n\r\n");
    EXPECT_TRUE(dribbledUntilClosed(body, "A"));
    RawSocket idle("127.0.0.2", server->port());
    EXPECT_TRUE(idle.closedWithin(10000));
    RawSocket keptAlive("127.0.0.2", server->port());
    keptAlive.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    auto health = keptAlive.readAnswer();
    ASSERT_TRUE(health);
    EXPECT_EQ(health->first, 200);
    EXPECT_TRUE(keptAlive.closedWithin(10000));
    EXPECT_GE(server->http().timedOut(), 4u);
}

TEST_F(Abuse, PipelinedRequestsAreAnsweredInOrder) {
    start();
    std::string key = registerPlayer("Ava");
    RawSocket s("127.0.0.1", server->port());
    json up = {{"type", 3}, {"keyId", key}, {"score", 7}, {"rankType", 1}, {"id", 50001}, {"override", false},
               {"gameid", 50000}};
    json top = {{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 9}, {"id", 50001}, {"gameid", 50000}};
    json load = {{"type", 8}, {"keyId", key}, {"gameid", 50000}};
    ASSERT_TRUE(s.send(post(form(up)) + post(form(top)) + "GET /health HTTP/1.1\r\n\r\n" + post(form(load), true)));
    auto a1 = s.readAnswer(), a2 = s.readAnswer(), a3 = s.readAnswer(), a4 = s.readAnswer();
    ASSERT_TRUE(a1 && a2 && a3 && a4);
    EXPECT_EQ(decodeAnswer(a1->second)["rank"], 1);
    json list = decodeAnswer(a2->second);
    EXPECT_EQ(list["type"], 4);
    EXPECT_EQ(list["ranks"][0]["topScore"], 7);  // the upload before it was committed first
    EXPECT_EQ(a3->second, R"({"status":"ok"})");
    EXPECT_EQ(decodeAnswer(a4->second)["error"], 10004);
    for (const auto& a : {a1, a2, a4}) EXPECT_EQ(a->second.find('\n'), std::string::npos);
    EXPECT_TRUE(s.closedWithin(10000));  // the last one asked to close
}

TEST_F(Abuse, ManyPipelinedListsAndUploadsKeepTheirOrder) {
    start();
    std::string key = registerPlayer("Ava");
    upload(key, 0);  // the board's order is in memory: its lists are answered at once
    RawSocket s("127.0.0.1", server->port());
    json top = {{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 9}, {"id", 50001}, {"gameid", 50000}};
    constexpr int kPairs = 60;
    std::string burst;
    for (int i = 1; i <= kPairs; ++i) {
        json up = {{"type", 3}, {"keyId", key}, {"score", i}, {"rankType", 1}, {"id", 50001}, {"override", false},
                   {"gameid", 50000}};
        burst += post(form(up)) + post(form(top));
    }
    ASSERT_TRUE(s.send(burst));
    for (int i = 1; i <= kPairs; ++i) {
        auto up = s.readAnswer(), list = s.readAnswer();
        ASSERT_TRUE(up && list) << i;
        EXPECT_EQ(decodeAnswer(up->second)["topScore"], i);
        EXPECT_EQ(decodeAnswer(list->second)["ranks"][0]["topScore"], i);  // after the upload before it
    }
}

TEST_F(Abuse, ARegistrationFloodWaitsInItsOwnQueueWhileUploadsGoThrough) {
    config.threads = 4;
    config.hashThreads = 1;
    config.hashQueue = 1;
    // Slow hashes: each holds its thread far longer than an upload's time-out below.
    config.argonOps = 10;
    config.argonMem = 64u * 1024u * 1024u;
    start();
    std::string key;
    {
        // The player who uploads exists before the flood (one slow hash).
        key = registerPlayer("Ava");
    }
    std::vector<std::future<int>> flood;
    for (int i = 0; i < 8; ++i) {
        flood.push_back(std::async(std::launch::async, [this, i] {
            httplib::Client c("127.0.0.1", server->port());
            c.set_read_timeout(60);
            std::string name = "F" + std::to_string(i);
            json req = {{"type", 1}, {"username", name + "@kv.test"}, {"passworld", "pass1234"}, {"playername", name}};
            auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", encrypt(req)}});
            if (!res || res->status != 200) return -1;
            json a = decodeAnswer(res->body);
            return a.value("state", -1) == 0 ? 0 : a.value("error", -1);
        }));
    }
    for (int i = 0; i < 6; ++i) {
        json up = uploadWithin(1, key, i);
        EXPECT_EQ(up.value("state", -1), 0) << up.dump();
    }
    int accepted = 0, refused = 0;
    for (auto& f : flood) {
        int r = f.get();
        if (r == 0) ++accepted;
        else if (r == 10001) ++refused;
        else ADD_FAILURE() << "registration answered " << r;
    }
    EXPECT_GE(accepted, 1);
    EXPECT_GE(refused, 1);  // the queue was full: answered at once with the rate-limit code
}

TEST_F(Abuse, ABusyDatabaseAnswersTheStorageErrorBeforeTheClientGivesUp) {
    start();
    std::string key = registerPlayer("Ava");
    rankd::SqliteDb holder(config.db);
    holder.exec("BEGIN IMMEDIATE");  // another writer holds the lock
    json busy = uploadWithin(4, key, 5);  // the app gives up after 5 s
    EXPECT_EQ(busy.value("error", 0), 10000) << busy.dump();
    holder.exec("ROLLBACK");
    EXPECT_EQ(uploadWithin(4, key, 5).value("state", -1), 0);
}

TEST(HttpParser, HeadsAreReadOrRefused) {
    struct Case {
        const char* what;
        std::string text;
        rankd::HttpParser::Result result;
        int status;
    } cases[] = {
        {"complete", "POST /api/Test.php?x=1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", rankd::HttpParser::Result::Done, 0},
        {"bare LF", "GET /health HTTP/1.1\nHost: a\n\n", rankd::HttpParser::Result::Done, 0},
        {"unfinished", "POST /api/Test.php HTTP/1.1\r\nContent-Len", rankd::HttpParser::Result::NeedMore, 0},
        {"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", rankd::HttpParser::Result::Bad, 501},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n",
         rankd::HttpParser::Result::Bad, 400},
        {"bad length", "POST / HTTP/1.1\r\nContent-Length: -3\r\n\r\n", rankd::HttpParser::Result::Bad, 400},
        {"no version", "GET /\r\n\r\n", rankd::HttpParser::Result::Bad, 400},
        {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", rankd::HttpParser::Result::Bad, 505},
        {"too long", "GET / HTTP/1.1\r\nX: " + std::string(20000, 'a'), rankd::HttpParser::Result::Bad, 431},
    };
    for (const auto& c : cases) {
        rankd::HttpRequest r;
        auto head = rankd::HttpParser::parse(c.text, 16 * 1024, r);
        EXPECT_EQ(head.result, c.result) << c.what;
        EXPECT_EQ(head.status, c.status) << c.what;
    }
    rankd::HttpRequest r;
    std::string text = "POST /api/Test.php?x=1 HTTP/1.0\r\nConnection: keep-alive\r\nContent-Length: 3\r\n\r\nabc";
    auto head = rankd::HttpParser::parse(text, 16 * 1024, r);
    EXPECT_EQ(head.headBytes, text.size() - 3);
    EXPECT_EQ(r.path, "/api/Test.php");
    EXPECT_EQ(r.contentLength, 3u);
    EXPECT_TRUE(r.keepAlive);
    rankd::HttpParser::parse("GET / HTTP/1.1\r\nConnection: Close\r\n\r\n", 16 * 1024, r);
    EXPECT_FALSE(r.keepAlive);
}
