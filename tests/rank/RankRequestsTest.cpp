/*
 * Drives the client's calls against the loopback server and checks both directions: the JSON
 * members a call sends, and the records, errors and key that come out of an answer. Replies that
 * matter are scripted before the calls, and flush() runs before a test looks at what the server
 * received. RankLib is a singleton shared by the tests, so SetUp gives it a known key, game id and
 * the address of the test's own server.
 */
#include <set>

#include "RankFixture.h"
#include "RankTestServer.h"

using nlohmann::json;
using namespace rank;
using ranktest::Reply;

namespace {

class RankRequests : public ranktest::RankFixture {
protected:
    void SetUp() override {
        RankFixture::SetUp();
        // The server is a member, built and listening before SetUp runs, so its port is already
        // part of the address here.
        RankLib::instance().init("key-1", 50000, server.url());
    }
    // The members of the one request the server got, without the sending time.
    json sent() {
        flush();
        auto got = server.received();
        EXPECT_EQ(got.size(), 1u);
        // EXPECT_EQ records a failure but does not leave the helper, so an empty log has to return
        // before back() is called on it.
        if (got.empty()) return nullptr;
        json p = got.back();
        EXPECT_TRUE(p.contains("requestTime") && p["requestTime"].is_number_integer()) << p;
        p.erase("requestTime");
        return p;
    }
    ranktest::RankTestServer server;
};

// One row of the table below: the call to make and the whole object it must send. The name only
// labels a failure.
struct MemberCase {
    const char* name;
    std::function<void(RankLib&)> call;
    json expected;
};

}  // namespace

TEST_F(RankRequests, EachRequestSendsItsMembers) {
    // Whole objects are compared, so an extra member fails just as a missing one does. getRanks
    // takes ranks counted from 1 and sends both less one, 1 to 20 as 0 to 19. getMyRankRange sends
    // its first number plus one and its second unchanged, 10 and 9 as 11 and 9.
    const MemberCase cases[] = {
        {"register", [](RankLib& l) { l.register_("mia@example.com", "pass1", "Mia"); },
         {{"type", 1}, {"username", "mia@example.com"}, {"passworld", "pass1"}, {"playername", "Mia"}}},
        {"changePlayerName", [](RankLib& l) { l.changePlayerName("Tom"); },
         {{"type", 2}, {"keyId", "key-1"}, {"playername", "Tom"}}},
        {"uploadScore", [](RankLib& l) { l.uploadScore(50003, 12.5, 1, true); },
         {{"type", 3}, {"keyId", "key-1"}, {"score", 12.5}, {"rankType", 1}, {"id", 50003}, {"override", true},
          {"gameid", 50000}}},
        {"getRanks", [](RankLib& l) { l.getRanks(50001, 1, 20); },
         {{"type", 4}, {"keyId", "key-1"}, {"begin", 0}, {"end", 19}, {"id", 50001}, {"gameid", 50000}}},
        {"login", [](RankLib& l) { l.login("mia@example.com", "pass1"); },
         {{"type", 5}, {"username", "mia@example.com"}, {"passworld", "pass1"}}},
        {"getMyRankRange", [](RankLib& l) { l.getMyRankRange(50002, 10, 9); },
         {{"type", 6}, {"keyId", "key-1"}, {"begin", 11}, {"end", 9}, {"id", 50002}, {"gameid", 50000}}},
        {"save", [](RankLib& l) { l.save("{\"a\":1}", 2); },
         {{"type", 7}, {"keyId", "key-1"}, {"json", "{\"a\":1}"}, {"id", 2}, {"gameid", 50000}}},
        {"load", [](RankLib& l) { l.load(); }, {{"type", 8}, {"keyId", "key-1"}, {"gameid", 50000}}},
        {"updateAchievement", [](RankLib& l) { l.updateAchievement(50004, 3); },
         {{"type", 9}, {"keyId", "key-1"}, {"aid", 50004}, {"point", 3}, {"value", ""}, {"gameid", 50000}}},
        {"getAchievements", [](RankLib& l) { l.getAchievements(); },
         {{"type", 10}, {"keyId", "key-1"}, {"gameid", 50000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty script drops leftover replies, so the server falls back to its default answer,
        // state 0 with the request's own type.
        server.script({});
        // script() leaves the log of received requests alone, so a row expects exactly one more
        // entry than before and reads the last.
        auto before = server.count();
        c.call(RankLib::instance());
        flush();
        auto got = server.received();
        ASSERT_EQ(got.size(), before + 1);
        json p = got.back();
        EXPECT_TRUE(p.contains("requestTime") && p["requestTime"].is_number_integer());
        p.erase("requestTime");
        EXPECT_EQ(p, c.expected);
        RankLib::instance().kid = "key-1";  // register and login replaced it with the answer's (empty) key
    }
}

TEST_F(RankRequests, OtherRankRangesKeepTheirOffsets) {
    RankLib::instance().getRanks(7, 21, 40);
    // sent() insists on a log of exactly one request, so it can serve only the first call. The
    // second is read with back().
    json p = sent();
    EXPECT_EQ(p["begin"], 20);
    EXPECT_EQ(p["end"], 39);
    server.script({});
    // Zeros follow the same rule as larger numbers: begin becomes 0 + 1 = 1 and end stays 0.
    RankLib::instance().getMyRankRange(7, 0, 0);
    flush();
    auto second = server.received().back();
    EXPECT_EQ(second["begin"], 1);
    EXPECT_EQ(second["end"], 0);
}

TEST_F(RankRequests, LoginAndRegisterReplaceTheKey) {
    // Replies are used in order of arrival: the login takes the first and the upload after it the
    // second.
    server.script({Reply::answer({{"state", 0}, {"type", 5}, {"Kid", "fresh"}, {"playerId", "4"}, {"playerName", "Mia"}}),
                   Reply::answer({{"state", 0}, {"type", 3}, {"rank", 1}})});
    SRegister got;
    RankLib::instance().login("mia@example.com", "pass1", {}, [&](const SRegister& r) {
        got = r;
        EXPECT_EQ(RankLib::instance().kid, "fresh");  // already in place for the caller
    });
    flush();
    EXPECT_EQ(got.Kid, "fresh");
    EXPECT_EQ(got.playerName, "Mia");
    // This request must be built with the key from the login answer; key-1 from SetUp would show
    // that the key had not been replaced.
    RankLib::instance().uploadScore(50001, 10, 1);
    flush();
    EXPECT_EQ(server.received().back()["keyId"], "fresh");

    server.script({Reply::answer({{"state", 0}, {"type", 1}, {"Kid", "newer"}})});
    RankLib::instance().register_("tom@example.com", "pass2", "Tom");
    flush();
    EXPECT_EQ(RankLib::instance().kid, "newer");
}

TEST_F(RankRequests, AnswersBecomeRecordsWithTheCallersDatum) {
    // Both calls are made before the one flush(), so the order of the replies must match the order
    // of the calls: ranks first, upload second.
    server.script({Reply::answer({{"state", 0},
                                  {"type", 4},
                                  {"len", 2},
                                  {"ranks", json::array({{{"rank", 1}, {"playerName", "a"}, {"topScore", 90}},
                                                         {{"rank", 2}, {"playerName", "b"}, {"topScore", 80}}})},
                                  {"myRank", {{"rank", 2}, {"playerName", "b"}}}}),
                   Reply::answer({{"state", 0}, {"type", 3}, {"rank", 4}, {"isBreaking", true}, {"topScore", 77}})});
    SRanks ranks;
    RankLib::instance().getRanks(50001, 1, 20, 50001, [&](const SRanks& r) { ranks = r; });
    SRank upload;
    RankLib::instance().uploadScore(50001, 77, 1, false, true, [&](const SRank& r) { upload = r; });
    flush();
    ASSERT_EQ(ranks.ranks.size(), 2u);
    EXPECT_EQ(ranks.ranks[1].playerName, "b");
    EXPECT_EQ(ranks.myRank.rank, 2);
    // any_cast throws when the stored type differs, so this checks that the datum comes back with
    // its type as well as its value.
    EXPECT_EQ(std::any_cast<int>(ranks.dataEx), 50001);
    EXPECT_EQ(upload.rank, 4);
    EXPECT_TRUE(upload.isBreaking);
    EXPECT_TRUE(std::any_cast<bool>(upload.dataEx));
}

TEST_F(RankRequests, ServerErrorReachesErrorFun) {
    server.script({Reply::answer({{"state", 1}, {"type", 5}, {"error", 12002}})});
    int results = 0;
    std::vector<SError> errors;
    // The datum is wrapped in std::string because a bare literal would be held in std::any as a
    // const char*, and the cast to std::string below would throw.
    RankLib::instance().login("mia@example.com", "wrong", std::string("datum"), [&](const SRegister&) { ++results; },
                               [&](const SError& e) { errors.push_back(e); });
    flush();
    EXPECT_EQ(results, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].state, 1);
    EXPECT_EQ(errors[0].type, 5);
    EXPECT_EQ(errors[0].error, 12002);
    EXPECT_EQ(std::any_cast<std::string>(errors[0].dataEx), "datum");
    // A refused login must leave the key in use as it was.
    EXPECT_EQ(RankLib::instance().kid, "key-1");
}

TEST_F(RankRequests, ClientChecksFailAtOnceAndSendNothing) {
    struct Case {
        const char* name;
        std::function<void(RankLib&, RankLib::ErrorFun)> call;
        int type, error;
    };
    // The rows fix the order of the checks. The first has a bad nickname, user name and password
    // and reports only 1000; with the nickname mended the user name gives 1001, and with both
    // mended the password gives 1002. A nickname of 16 letters is refused with 1000 too.
    const Case cases[] = {
        {"bad nickname first", [](RankLib& l, auto f) { l.register_("bad", "x", "a b", 1, {}, f); }, 1, 1000},
        {"then user name", [](RankLib& l, auto f) { l.register_("bad", "x", "Mia", 1, {}, f); }, 1, 1001},
        {"then password", [](RankLib& l, auto f) { l.register_("mia@example.com", "x", "Mia", 1, {}, f); }, 1, 1002},
        {"nickname change", [](RankLib& l, auto f) { l.changePlayerName(std::string(16, 'a'), 1, {}, f); }, 2, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SError> errors;
        c.call(RankLib::instance(), [&](const SError& e) { errors.push_back(e); });
        ASSERT_EQ(errors.size(), 1u);  // before returning
        // Refusals made by the client carry state -2, unlike the server's error in the test above,
        // which keeps the answer's state 1.
        EXPECT_EQ(errors[0].state, -2);
        EXPECT_EQ(errors[0].type, c.type);
        EXPECT_EQ(errors[0].error, c.error);
        EXPECT_EQ(std::any_cast<int>(errors[0].dataEx), 1);
        EXPECT_FALSE(PostLoaderEx::instance().isLoading());
    }
    // Flushing first gives a wrongly queued request its chance to reach the server; without that a
    // count of 0 would prove little.
    flush();
    EXPECT_EQ(server.count(), 0u);
}
