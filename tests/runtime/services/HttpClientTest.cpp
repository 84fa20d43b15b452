#include "runtime/HttpClient.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <thread>

#include "runtime/Log.h"

using rt::HttpClient;

namespace {

// A loopback server on an ephemeral port, answering from its own thread.
class Server {
public:
    Server() {
        srv.set_keep_alive_max_count(1);  // so stopping never waits for an idle kept-alive connection
        srv.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Kind", "greeting");
            res.set_content("hi there", "text/plain");
        });
        srv.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        port = srv.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { srv.listen_after_bind(); });
        // stop() only reaches a server that runs; the socket already listens, so this is short.
        while (!srv.is_running()) std::this_thread::yield();
    }
    ~Server() {
        srv.stop();
        thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    httplib::Server srv;
    int port = 0;
    std::thread thread;
};

// A loopback port of our own: listening, it accepts connections in the kernel and never answers
// them; only bound, it refuses them. Held for the whole test, so no other test can take the port.
class Silent {
public:
    explicit Silent(bool listening = true) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        if (listening) ::listen(fd, 8);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~Silent() { ::close(fd); }
    Silent(const Silent&) = delete;
    Silent& operator=(const Silent&) = delete;
    int fd = -1;
    int port = 0;
};

struct Outcome {
    std::optional<HttpClient::Response> response;
    std::optional<std::string> error;
    bool settled() const { return response || error; }
};

HttpClient::TransferHandle getInto(HttpClient& http, const std::string& url, Outcome& o, long timeoutMs = 5000) {
    return http.get(
        url, [&o](const HttpClient::Response& r) { o.response = r; }, [&o](const std::string& e) { o.error = e; },
        timeoutMs);
}

// Drives the client the way the frame loop does, until `done` or a generous bound of rounds.
template <class Pred>
void drive(HttpClient& http, Pred done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        http.wait(10);
        http.poll();
    }
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { rt::Log::setQuiet(true); }
    HttpClient http;
};

TEST_F(HttpClientTest, GetDeliversStatusBodyAndHeaders) {
    Server s;
    Outcome o;
    auto h = getInto(http, s.url("/hello"), o);
    EXPECT_TRUE(http.busy());
    drive(http, [&] { return o.settled(); });
    ASSERT_TRUE(o.response) << o.error.value_or("");
    EXPECT_EQ(o.response->status, 200);
    EXPECT_EQ(o.response->body, "hi there");
    EXPECT_EQ(o.response->headers.at("x-kind"), "greeting");
    EXPECT_FALSE(http.busy());
}

TEST_F(HttpClientTest, NotFoundIsAResponseNotAFailure) {
    Server s;
    Outcome o;
    auto h = getInto(http, s.url("/missing"), o);
    drive(http, [&] { return o.settled(); });
    ASSERT_TRUE(o.response);
    EXPECT_EQ(o.response->status, 404);
}

TEST_F(HttpClientTest, PostFormIsUrlEncoded) {
    Server s;
    Outcome o;
    auto h = http.postForm(
        s.url("/form"), {{"name", "小明 & co"}, {"score", "12"}}, [&](const HttpClient::Response& r) { o.response = r; },
        [&](const std::string& e) { o.error = e; });
    drive(http, [&] { return o.settled(); });
    ASSERT_TRUE(o.response) << o.error.value_or("");
    EXPECT_EQ(o.response->body,
              "application/x-www-form-urlencoded|name=%E5%B0%8F%E6%98%8E%20%26%20co&score=12");
}

TEST_F(HttpClientTest, RefusedPortFails) {
    Silent closed(false);
    ASSERT_GT(closed.port, 0);
    Outcome o;
    auto h = getInto(http, "http://127.0.0.1:" + std::to_string(closed.port) + "/", o);
    drive(http, [&] { return o.settled(); });
    ASSERT_TRUE(o.error);
    EXPECT_FALSE(o.response);
    EXPECT_NE(o.error->find("refused"), std::string::npos) << *o.error;
}

TEST_F(HttpClientTest, UnknownHostIsUnreachable) {
    // A name part over 63 characters: the resolver refuses it at once, without asking any server.
    const std::string host = std::string(64, 'a') + ".invalid";
    Outcome o;
    auto h = getInto(http, "http://" + host + "/", o, 3000);
    drive(http, [&] { return o.settled(); });
    ASSERT_TRUE(o.error);
    EXPECT_FALSE(o.response);
    EXPECT_NE(o.error->find("unreachable"), std::string::npos) << *o.error;
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
    Silent s;
    Outcome o;
    auto h = getInto(http, "http://127.0.0.1:" + std::to_string(s.port) + "/", o, 200);
    drive(http, [&] { return o.settled(); });
    ASSERT_TRUE(o.error);
    EXPECT_NE(o.error->find("timed out"), std::string::npos) << *o.error;
}

TEST_F(HttpClientTest, OnlyWebSchemes) {
    Outcome o;
    auto h = getInto(http, "file:///etc/passwd", o);
    drive(http, [&] { return o.settled(); });
    ASSERT_TRUE(o.error);
    EXPECT_FALSE(o.response);
}

TEST_F(HttpClientTest, DroppedOrAbortedTransferNeverCallsBack) {
    Server s;
    Outcome dropped, aborted, later;
    getInto(http, s.url("/hello"), dropped);  // handle dropped at once
    auto a = getInto(http, s.url("/hello"), aborted);
    http.abort(a);
    auto h = getInto(http, s.url("/hello"), later);
    drive(http, [&] { return later.settled(); });
    ASSERT_TRUE(later.response);
    for (int i = 0; i < 5; ++i) http.poll();
    EXPECT_FALSE(dropped.settled());
    EXPECT_FALSE(aborted.settled());
    EXPECT_FALSE(http.busy());
}

TEST_F(HttpClientTest, CallbackMayDropTheClientsOtherTransfersAndItself) {
    Server s;
    // The second transfer never answers and its time-out lies far beyond the test, so it cannot
    // finish before the first one's callback drops it, however slowly the first one's answer comes.
    Silent silent;
    Outcome second;
    HttpClient::TransferHandle h2;
    HttpClient::TransferHandle h1 = http.get(
        s.url("/hello"), [&](const HttpClient::Response&) { h2.reset(); h1.reset(); }, {});
    h2 = getInto(http, "http://127.0.0.1:" + std::to_string(silent.port) + "/", second, 3'600'000);
    drive(http, [&] { return !h1; });
    EXPECT_FALSE(h1);
    EXPECT_FALSE(http.busy());
    for (int i = 0; i < 5; ++i) http.poll();
    EXPECT_FALSE(second.settled());
}

TEST(HttpClientLifetime, HandleOutlivingTheClientIsInert) {
    Server s;
    Outcome o;
    HttpClient::TransferHandle h;
    {
        HttpClient http;
        h = getInto(http, s.url("/hello"), o);
    }
    EXPECT_TRUE(h);  // releasing it now must be safe
    h.reset();
    EXPECT_FALSE(o.settled());
}

}  // namespace
