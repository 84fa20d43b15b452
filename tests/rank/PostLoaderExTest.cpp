/*
 * Checks the request channel PostLoaderEx against a test server that records what arrives and
 * plays scripted replies. One request is in flight at a time and the others wait; a request ends
 * in a result, error or time-out callback, and then the queue moves on. Channel::send() files that
 * ending under the request's send index. A test therefore sends, lets traffic and virtual clock
 * run through flush(), pollUntil() or advance(), and then reads outcomes and the types the server
 * saw. Time-outs depend on the virtual clock, not on real time.
 */
#include "RankFixture.h"
#include "rank/timer/BaseTimer.h"
#include "RankTestServer.h"

using nlohmann::json;
using namespace rank;
using ranktest::Reply;

namespace {

// What one request ended in.
struct Outcome {
    std::string kind;  // "result", "error", "timeout"
    json answer;
    SError error;
    std::any dataEx;
};

class Channel : public ranktest::RankFixture {
protected:
    // Sends a request of the given type and records how it ended.
    void send(int type, std::any dataEx = {}, int timeOut = 5000, std::string url = "") {
        // The index is taken before the type is appended, so the first request is 0. It is
        // captured by value, which keeps outcomes matched to requests whatever order they end in.
        const int index = static_cast<int>(order.size());
        order.push_back(type);
        PostLoaderEx::instance().request(
            url.empty() ? server.url() : url, {{"type", type}},
            [this, index](const json& a, const std::any& d) { outcomes[index] = {"result", a, {}, d}; },
            std::move(dataEx), timeOut, [this, index](const std::any& d) { outcomes[index] = {"timeout", {}, {}, d}; },
            [this, index](const SError& e) { outcomes[index] = {"error", {}, e, e.dataEx}; });
    }
    std::vector<int> typesReceived() {
        std::vector<int> t;
        // A payload that is not an object, or has no type, shows as -1, so a comparison fails
        // visibly and nothing throws.
        for (auto& p : server.received()) t.push_back(p.is_object() ? p.value("type", -1) : -1);
        return t;
    }

    ranktest::RankTestServer server;
    std::vector<int> order;
    std::map<int, Outcome> outcomes;
};

}  // namespace

TEST_F(Channel, RequestsMadeTogetherGoOutOneAfterTheOther) {
    send(3);
    send(4);
    send(6);
    auto& loader = PostLoaderEx::instance();
    EXPECT_TRUE(loader.isLoading());
    EXPECT_EQ(loader.nowType(), 3);
    // The first request left the queue at once, so only two of the three are waiting.
    EXPECT_EQ(loader.waiting(), 2u);
    flush();
    EXPECT_EQ(typesReceived(), (std::vector<int>{3, 4, 6}));
    EXPECT_EQ(server.maxInFlight(), 1);
    ASSERT_EQ(outcomes.size(), 3u);
    for (auto& [i, o] : outcomes) EXPECT_EQ(o.kind, "result") << i;
    EXPECT_FALSE(loader.isLoading());
    // nowType() keeps the type of the last request after the channel falls idle.
    EXPECT_EQ(loader.nowType(), 6);
    EXPECT_EQ(loader.requestId(), 3);
}

TEST_F(Channel, NowTypeStartsAtMinusOne) { EXPECT_EQ(PostLoaderEx::instance().nowType(), -1); }

// Request 9 is made while 2 and 3 are already queued, yet it is sent before them. Code that chains
// requests from a result callback depends on this order; the error callback in the next test gives
// the opposite one.
TEST_F(Channel, ResultCallbackRequestGoesAheadOfWaitingOnes) {
    PostLoaderEx::instance().request(
        server.url(), {{"type", 1}}, [this](const json&, const std::any&) { send(9); });
    send(2);
    send(3);
    flush();
    EXPECT_EQ(typesReceived(), (std::vector<int>{1, 9, 2, 3}));
}

TEST_F(Channel, ErrorCallbackRequestWaitsBehindWaitingOnes) {
    server.script({Reply::raw("garbage")});
    PostLoaderEx::instance().request(
        server.url(), {{"type", 1}}, {}, {}, 5000, {}, [this](const SError&) { send(9); });
    send(2);
    send(3);
    flush();
    EXPECT_EQ(typesReceived(), (std::vector<int>{1, 2, 3, 9}));
}

TEST_F(Channel, EveryFailureReachesItsCallbackAndTheQueueGoesOn) {
    struct Case {
        const char* name;
        Reply reply;
        // -1 when no usable body came back (an empty one, an HTTP error), -2 when a body came but
        // did not decode to an object.
        int state;
        json error;  // "*" for any non-empty text
    };
    // With more than one line the second is decoded, even if it is empty. That is why a valid
    // answer with a newline added fails: its second line is empty.
    const Case cases[] = {
        {"empty body", Reply::raw(""), -1, nullptr},
        {"undecodable", Reply::raw("not ours"), -2, "not ours"},
        {"second line empty", Reply::raw("one\n\nthree"), -2, "one\n\nthree"},
        {"trailing newline", Reply::raw(Reply::answer({{"state", 0}}).body + "\n"), -2, "*"},
        {"decoded text", Reply::answer("busy, come back"), -2, "busy, come back"},
        {"decoded number", Reply::answer(5), -2, "*"},
        {"HTTP error", Reply::raw("oops", 500), -1, "HTTP 500"},
        {"wrong key", {200, *rt::Cipher::encrypt(rt::Cipher::Algo::DES, "{\"state\":0}", "99999999"), false}, -2, "*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loader and the server live on through the loop; clearing both containers makes the
        // indexes start at 0 again for each case.
        outcomes.clear();
        order.clear();
        server.script({c.reply});
        send(7, std::string("mine"));
        send(8);
        flush();
        ASSERT_EQ(outcomes.size(), 2u);
        const auto& o = outcomes[0];
        ASSERT_EQ(o.kind, "error");
        EXPECT_EQ(o.error.state, c.state);
        EXPECT_EQ(o.error.type, 7);
        if (c.error == "*")
            EXPECT_TRUE(o.error.error.is_string() && !o.error.error.get<std::string>().empty()) << o.error.error;
        else
            EXPECT_EQ(o.error.error, c.error);
        EXPECT_EQ(std::any_cast<std::string>(o.dataEx), "mine");
        EXPECT_EQ(outcomes[1].kind, "result");  // the queued request went out afterwards
    }
}

TEST_F(Channel, UndecodableBodyIsReportedWhole) {
    // The part after the newline, an empty second line, is what gets decoded, but the error must
    // carry the complete body, newline included.
    const std::string body = "line one\n";
    server.script({Reply::raw(body)});
    send(4);
    flush();
    EXPECT_EQ(outcomes[0].error.error, body);
}

TEST_F(Channel, TwoLineAnswerUsesTheSecondLine) {
    // The first line stands for text printed ahead of the answer, which must not spoil it.
    server.script({Reply::raw("Notice: debug output\n" + Reply::answer({{"state", 0}, {"rank", 3}}).body)});
    send(3);
    flush();
    ASSERT_EQ(outcomes[0].kind, "result");
    EXPECT_EQ(outcomes[0].answer["rank"], 3);
}

TEST_F(Channel, EscapedSlashesDecode) {
    std::string body;
    json answer;
    // Whether the encoded answer contains a slash depends on its content, so n is raised until one
    // turns up; without it the escaping below would test nothing.
    for (int i = 0; body.find('/') == std::string::npos; ++i) {
        answer = {{"state", 0}, {"n", i}};
        body = Reply::answer(answer).body;
    }
    std::string escaped;
    for (char c : body) escaped += c == '/' ? std::string("\\/") : std::string(1, c);
    server.script({Reply::raw(escaped)});
    send(3);
    flush();
    ASSERT_EQ(outcomes[0].kind, "result");
    EXPECT_EQ(outcomes[0].answer, answer);
}

TEST_F(Channel, TransportFailureReportsMinusOneWithTheFailure) {
    // The inner block destroys the server, which leaves an address where nothing listens any more.
    std::string deadUrl;
    {
        ranktest::RankTestServer gone;
        deadUrl = gone.url();
    }
    send(5, 11, 5000, deadUrl);
    send(6);
    flush();
    ASSERT_EQ(outcomes[0].kind, "error");
    EXPECT_EQ(outcomes[0].error.state, -1);
    EXPECT_EQ(outcomes[0].error.type, 5);
    EXPECT_TRUE(outcomes[0].error.error.is_string() && !outcomes[0].error.error.get<std::string>().empty());
    EXPECT_EQ(std::any_cast<int>(outcomes[0].dataEx), 11);
    EXPECT_EQ(outcomes[1].kind, "result");
}

TEST_F(Channel, NoAnswerTimesOutAfterFiveSecondsOnTheTenMsTimer) {
    server.script({Reply::never()});
    send(3, 42);
    send(4);
    // Waits until the server holds the request, so that sentAt is not taken before it went out.
    pollUntil([&] { return server.count() == 1; });
    // The request may start between two long timer cycles, and a cycle credits its whole 100 ms. A
    // start 30 ms into a cycle thus gains 30 ms, which is why the time-out may come as early as
    // 4900.
    const double sentAt = clock.now();
    double firedAt = -1;
    while (outcomes.empty() && clock.now() < sentAt + 6000) {
        // Steps of one timer tick, so firedAt is exact to 10 ms.
        advance(10);
        if (!outcomes.empty()) firedAt = clock.now();
    }
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, "timeout");
    EXPECT_EQ(std::any_cast<int>(outcomes[0].dataEx), 42);
    // Long timers advance every tenth tick, so the time-out lands within one 100 ms cycle of 5 s.
    EXPECT_GE(firedAt - sentAt, 4900);
    EXPECT_LE(firedAt - sentAt, 5100);
    // The waiting request went out; the late answer to the first one is never delivered.
    EXPECT_TRUE(PostLoaderEx::instance().isLoading());
    EXPECT_EQ(PostLoaderEx::instance().nowType(), 4);
    // Lets the held answer go; it must not overwrite the time-out recorded under index 0.
    server.release();
    flush();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0].kind, "timeout");
    EXPECT_EQ(outcomes[1].kind, "result") << outcomes[1].error.state << " " << outcomes[1].error.error;
}

TEST_F(Channel, TimeOutWithoutDatumPassesNothing) {
    server.script({Reply::never()});
    send(8, {}, 300);
    advance(500);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, "timeout");
    EXPECT_FALSE(outcomes[0].dataEx.has_value());
}

TEST_F(Channel, TimersAreReturnedToThePool) {
    send(1);
    flush();
    // The time-out timer goes back to the pool when its request ends, and the next request takes
    // it out again.
    EXPECT_EQ(ObjectPool::instance().freeCount<BaseTimer>(), 1u);
    EXPECT_EQ(TimerManager::instance().timerNums(), 0);  // disposed timers are unregistered
    send(2);
    EXPECT_EQ(ObjectPool::instance().freeCount<BaseTimer>(), 0u);  // reused
    flush();
    EXPECT_EQ(ObjectPool::instance().freeCount<BaseTimer>(), 1u);
}

TEST_F(Channel, ResetWhileInFlightNeverCallsBack) {
    server.script({Reply::never()});
    send(3);
    send(4);
    PostLoaderEx::reset();
    server.release();
    // Goes past the 5000 ms time-out, so the answer, the time-out and the queued request have all
    // had their chance to call back.
    advance(6000);
    EXPECT_TRUE(outcomes.empty());
}

TEST_F(Channel, NoServerFailsAtOnce) {
    // Calls request() directly, because send() would replace an empty address with the server's.
    // The outcome is checked without a flush, since the failure is reported inside the call.
    PostLoaderEx::instance().request("", {{"type", 8}}, {}, {}, 5000, {}, [this](const SError& e) {
        outcomes[0] = {"error", {}, e, {}};
    });
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].error.state, -1);
    EXPECT_FALSE(PostLoaderEx::instance().isLoading());
}

// Each callback removes the loader that is calling it, so after the callback returns the loader
// must not touch its own state, start the waiting request or report a second ending.
TEST_F(Channel, ResetFromInsideEachCallbackIsSafe) {
    struct Case {
        const char* name;
        Reply reply;
        int timeOut;
    };
    const Case cases[] = {
        {"result", Reply::answer({{"state", 0}}), 5000},
        {"error", Reply::raw("junk"), 5000},
        {"time-out", Reply::never(), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script({c.reply});
        int calls = 0;
        auto resetNow = [&] {
            ++calls;
            PostLoaderEx::reset();
        };
        PostLoaderEx::instance().request(
            server.url(), {{"type", 3}}, [&](const json&, const std::any&) { resetNow(); }, {}, c.timeOut,
            [&](const std::any&) { resetNow(); }, [&](const SError&) { resetNow(); });
        send(4);  // waiting behind: forgotten by the reset
        flush();
        // Gives the 300 ms time-out case the time it needs; the other two have ended by then and
        // must stay at one call.
        advance(500);
        flush();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(outcomes.empty());
        EXPECT_FALSE(PostLoaderEx::instance().isLoading());
        // Frees a request still held by the time-out case before the next case scripts its own
        // reply.
        server.release();
        outcomes.clear();
        order.clear();
    }
}
