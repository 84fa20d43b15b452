#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "RankdFixture.h"
#include "SqliteDb.h"
#include "runtime/Cipher.h"

using nlohmann::json;

namespace {

json ranksRequest(int type, const std::string& key, int begin, int end, int board = 50001) {
    return {{"type", type}, {"keyId", key}, {"begin", begin}, {"end", end}, {"id", board}, {"gameid", 50000}};
}

std::vector<std::string> names(const json& answer) {
    std::vector<std::string> out;
    for (const auto& r : answer.at("ranks")) out.push_back(r.at("playerName").get<std::string>());
    return out;
}

}  // namespace

class Protocol : public RankdFixture {
protected:
    void SetUp() override {
        RankdFixture::SetUp();
        config.maxRows = 5;
        config.achievements.push_back({50000, 50003, 10, 5, 1, "Ten Moles", "mole"});
        config.achievements.push_back({50000, 50001, 3, 2, 0, "First Win", ""});
        start();
    }
};

TEST_F(Protocol, RegisterAndLoginHandOutWorkingKeys) {
    json reg = call({{"type", 1}, {"username", "Mia@kv.test"}, {"passworld", "pass1234"}, {"playername", "Mia"}});
    ASSERT_EQ(reg["state"], 0) << reg.dump();
    EXPECT_EQ(reg["type"], 1);
    EXPECT_EQ(reg["playerName"], "Mia");
    std::string key = reg["Kid"];
    EXPECT_EQ(key.size(), 64u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);

    json again = call({{"type", 1}, {"username", "mia@KV.test"}, {"passworld", "pass1234"}, {"playername", "Mia"}});
    EXPECT_EQ(again["state"], 1);
    EXPECT_EQ(again["error"], 12000);

    json login = call({{"type", 5}, {"username", "mia@kv.test"}, {"passworld", "pass1234"}});
    ASSERT_EQ(login["state"], 0) << login.dump();
    EXPECT_EQ(login["playerId"], reg["playerId"]);
    EXPECT_NE(login["Kid"], reg["Kid"]);
    EXPECT_EQ(upload(key, 10)["state"], 0);  // the first key still works
    EXPECT_EQ(upload(login["Kid"], 20)["topScore"], 20);

    EXPECT_EQ(call({{"type", 5}, {"username", "nobody@kv.test"}, {"passworld", "pass1234"}})["error"], 12001);
    EXPECT_EQ(call({{"type", 5}, {"username", "mia@kv.test"}, {"passworld", "wrong999"}})["error"], 12002);
    EXPECT_EQ(upload(std::string(64, 'a'), 10)["error"], 12001);
}

TEST_F(Protocol, RegisterChecksNicknameThenUserNameThenPassword) {
    struct Case {
        const char* name;
        const char* user;
        const char* pass;
        int error;
    } cases[] = {
        {"bad name", "bad", "x", 1000},
        {"Leo", "bad", "x", 1001},
        {"Leo", "leo@kv.test", "x", 1002},
        {"Leo", "leo@kv.test", "pass!", 1002},
    };
    for (const auto& c : cases) {
        json a = call({{"type", 1}, {"username", c.user}, {"passworld", c.pass}, {"playername", c.name}});
        EXPECT_EQ(a["state"], 1) << c.name << " " << c.user;
        EXPECT_EQ(a["error"], c.error) << c.name << " " << c.user;
    }
    // Nothing of the refused attempts was stored.
    EXPECT_EQ(call({{"type", 5}, {"username", "leo@kv.test"}, {"passworld", "pass1234"}})["error"], 12001);
}

TEST_F(Protocol, ChangeNicknameShowsInTheNextAnswer) {
    std::string key = registerPlayer("Ava");
    EXPECT_EQ(call({{"type", 2}, {"keyId", key}, {"playername", "bad name"}})["error"], 1000);
    json a = call({{"type", 2}, {"keyId", key}, {"playername", "\u5c0f\u660e"}});
    EXPECT_EQ(a["state"], 0) << a.dump();
    EXPECT_EQ(upload(key, 5)["playerName"], "\u5c0f\u660e");
    EXPECT_EQ(call({{"type", 2}, {"keyId", "nokey"}, {"playername", "Zed"}})["error"], 12001);
}

TEST_F(Protocol, UploadKeepsTheBestUnlessOverride) {
    std::string key = registerPlayer("Ava");
    struct Step {
        double score;
        bool override;
        double top;
        bool breaking;
    } steps[] = {
        {100, false, 100, true}, {80, false, 100, false}, {120, false, 120, true},
        {90, true, 90, false},   {12.5, true, 12.5, false}, {13, false, 13, true},
    };
    for (const auto& s : steps) {
        json a = upload(key, s.score, 50001, s.override);
        ASSERT_EQ(a["state"], 0) << a.dump();
        EXPECT_EQ(a["topScore"].get<double>(), s.top) << s.score;
        EXPECT_EQ(a["isBreaking"], s.breaking) << s.score;
        EXPECT_EQ(a["rank"], 1);
        EXPECT_EQ(a["playerName"], "Ava");
    }
    EXPECT_TRUE(upload(key, 7, 50002)["topScore"].is_number_integer());
}

TEST_F(Protocol, EqualScoresKeepTheEarlierAhead) {
    std::string a = registerPlayer("Ann");
    std::string b = registerPlayer("Bob");
    std::string c = registerPlayer("Cat");
    EXPECT_EQ(upload(b, 50)["rank"], 1);
    EXPECT_EQ(upload(a, 50)["rank"], 2);
    EXPECT_EQ(upload(c, 70)["rank"], 1);
    EXPECT_EQ(upload(b, 50)["rank"], 2);  // re-sending the same score keeps its place
    json top = call(ranksRequest(4, a, 0, 19));
    EXPECT_EQ(names(top), (std::vector<std::string>{"Cat", "Bob", "Ann"}));
    EXPECT_EQ(top["myRank"]["rank"], 3);
}

TEST_F(Protocol, RanksFromTheTop) {
    std::string first = registerPlayer("P0");
    // A board the server keeps answers an empty list before its first upload; others 11000.
    json empty = call(ranksRequest(4, first, 0, 19));
    EXPECT_EQ(empty["state"], 0) << empty.dump();
    EXPECT_EQ(empty["total"], 0);
    EXPECT_EQ(call(ranksRequest(4, first, 0, 19, 59999))["error"], 11000);
    std::vector<std::string> keys{first};
    for (int i = 1; i < 8; ++i) keys.push_back(registerPlayer("P" + std::to_string(i)));
    for (int i = 0; i < 8; ++i) upload(keys[i], 100 - i);
    std::string outsider = registerPlayer("Out");

    json a = call(ranksRequest(4, outsider, 0, 2));
    ASSERT_EQ(a["state"], 0) << a.dump();
    EXPECT_EQ(names(a), (std::vector<std::string>{"P0", "P1", "P2"}));
    EXPECT_EQ(a["len"], 3);
    EXPECT_EQ(a["total"], 8);
    EXPECT_EQ(a["ranks"][2]["rank"], 3);
    EXPECT_EQ(a["ranks"][2]["topScore"], 98);
    EXPECT_EQ(a["ranks"][2]["playerId"].type(), json::value_t::string);
    EXPECT_EQ(a["myRank"]["rank"], 0);
    EXPECT_EQ(a["myRank"]["playerName"], "Out");

    EXPECT_EQ(names(call(ranksRequest(4, outsider, 6, 19))), (std::vector<std::string>{"P6", "P7"}));
    EXPECT_EQ(call(ranksRequest(4, outsider, -3, 0))["len"], 1);
    EXPECT_EQ(call(ranksRequest(4, outsider, 3, 2))["len"], 0);
    EXPECT_EQ(call(ranksRequest(4, outsider, 0, 19))["len"], 5);  // max_rows
    // The very next query sees a new upload.
    upload(outsider, 1000);
    json after = call(ranksRequest(4, first, 0, 0));
    EXPECT_EQ(names(after), (std::vector<std::string>{"Out"}));
    EXPECT_EQ(after["myRank"]["rank"], 2);
    EXPECT_EQ(after["total"], 9);
}

TEST_F(Protocol, RanksAroundMeShiftAtTheEnds) {
    std::vector<std::string> keys;
    for (int i = 0; i < 9; ++i) {
        keys.push_back(registerPlayer("P" + std::to_string(i)));
        upload(keys.back(), 100 - i);
    }
    // begin 2, end 2: one row above, two below (window of 4, within max_rows 5).
    json mid = call(ranksRequest(6, keys[4], 2, 2));
    EXPECT_EQ(names(mid), (std::vector<std::string>{"P3", "P4", "P5", "P6"}));
    EXPECT_EQ(mid["myRank"]["rank"], 5);
    EXPECT_EQ(names(call(ranksRequest(6, keys[0], 2, 2))), (std::vector<std::string>{"P0", "P1", "P2", "P3"}));
    EXPECT_EQ(names(call(ranksRequest(6, keys[8], 2, 2))), (std::vector<std::string>{"P5", "P6", "P7", "P8"}));
    // The client's defaults (11, 9) ask for 20 rows; max_rows 5 keeps the player in view with
    // the asked share of rows above (10 of 19 -> 2 of 4).
    json capped = call(ranksRequest(6, keys[6], 11, 9));
    EXPECT_EQ(capped["len"], 5);
    EXPECT_EQ(capped["ranks"][2]["rank"], 7);
    EXPECT_EQ(capped["ranks"][0]["rank"], 5);
    // A symmetric request stays centred.
    json centred = call(ranksRequest(6, keys[4], 11, 10));
    EXPECT_EQ(names(centred), (std::vector<std::string>{"P2", "P3", "P4", "P5", "P6"}));
}

TEST_F(Protocol, CloudSaveAndLoad) {
    std::string key = registerPlayer("Ava");
    json load = {{"type", 8}, {"keyId", key}, {"gameid", 50000}};
    EXPECT_EQ(call(load)["error"], 10004);
    json save = {{"type", 7}, {"keyId", key}, {"json", R"({"level":3})"}, {"id", 2}, {"gameid", 50000}};
    EXPECT_EQ(call(save)["state"], 0);
    json got = call(load);
    EXPECT_EQ(got["value1"], "");
    EXPECT_EQ(got["value2"], R"({"level":3})");
    EXPECT_EQ(got["value3"], "");
    save["id"] = 4;
    EXPECT_EQ(call(save)["error"], 10003);
    save["id"] = 1;
    save["json"] = std::string(32769, 'x');
    EXPECT_EQ(call(save)["error"], 1003);
    load["gameid"] = 50001;
    EXPECT_EQ(call(load)["error"], 10004);
}

TEST_F(Protocol, AchievementsKeepTheHighestProgress) {
    std::string key = registerPlayer("Ava");
    auto update = [&](int aid, int point, const std::string& value) {
        return call({{"type", 9}, {"keyId", key}, {"aid", aid}, {"point", point}, {"value", value}, {"gameid", 50000}});
    };
    EXPECT_EQ(update(50009, 1, "")["error"], 10005);
    json a = update(50003, 4, "four");
    ASSERT_EQ(a["state"], 0) << a.dump();
    EXPECT_EQ(a["point"], 4);
    EXPECT_EQ(a["complete"], 0);
    EXPECT_EQ(a["name"], "Ten Moles");
    EXPECT_EQ(a["maxPoint"], 10);
    EXPECT_EQ(a["achievementExData"], "mole");
    EXPECT_EQ(update(50003, 2, "two")["point"], 4);
    json done = update(50003, 99, "all");
    EXPECT_EQ(done["point"], 10);
    EXPECT_EQ(done["complete"], 1);
    EXPECT_EQ(done["value"], "all");

    json list = call({{"type", 10}, {"keyId", key}, {"gameid", 50000}});
    ASSERT_EQ(list["len"], 2);
    EXPECT_EQ(list["achievements"][0]["aid"], 50001);
    EXPECT_EQ(list["achievements"][0]["point"], 0);
    EXPECT_EQ(list["achievements"][1]["point"], 10);
    EXPECT_EQ(call({{"type", 10}, {"keyId", key}, {"gameid", 1}})["len"], 0);
}

TEST_F(Protocol, BadInputIsAnsweredNeverStored) {
    std::string key = registerPlayer("Ava");
    auto content = [&](const json& j) { return encrypt(j); };
    json good = {{"type", 3}, {"keyId", key}, {"score", 5}, {"rankType", 1}, {"id", 50001}, {"override", false},
                 {"gameid", 50000}};
    auto with = [&](const char* member, json value) {
        json j = good;
        j[member] = std::move(value);
        return content(j);
    };
    auto without = [&](const char* member) {
        json j = good;
        j.erase(member);
        return content(j);
    };
    auto wrongKey = rt::Cipher::encrypt(rt::Cipher::Algo::DES, good.dump(), "99999999").value();
    struct Case {
        const char* what;
        std::string content;
        int type;
    } cases[] = {
        {"garbage", "not base64 at all!", 0},
        {"empty", "", 0},
        {"valid base64, not ours", "aGVsbG8gd29ybGQgaGVsbG8=", 0},
        {"wrong key", wrongKey, 0},
        {"JSON array", content(json::array({1, 2})), 0},
        {"JSON text", content("hello"), 0},
        {"unknown type", with("type", 11), 11},
        {"type as text", with("type", "3"), 0},
        {"type 3.0 with a missing member", [&] {
             json j = good;
             j["type"] = 3.0;
             j.erase("gameid");
             return content(j);
         }(), 3},
        {"score as text", with("score", "5"), 3},
        {"score not finite", with("score", 1e300), 3},
        {"override as number", with("override", 1), 3},
        {"fractional board id", with("id", 2.5), 3},
        {"huge board id", with("id", 1e30), 3},
        {"missing score", without("score"), 3},
        {"missing key", without("keyId"), 3},
        {"key as number", with("keyId", 5), 3},
        {"deeply nested", rt::Cipher::encrypt(rt::Cipher::Algo::DES, std::string(20000, '[') + std::string(20000, ']'),
                                              config.protocolKey).value(), 0},
    };
    for (const auto& c : cases) {
        json a = callRaw(c.content);
        EXPECT_EQ(a["state"], 1) << c.what;
        EXPECT_EQ(a["error"], 1003) << c.what;
        EXPECT_EQ(a["type"], c.type) << c.what;
    }
    // None of those wrote a score.
    EXPECT_EQ(call(ranksRequest(4, key, 0, 9))["total"], 0);
    EXPECT_EQ(upload(key, 5)["state"], 0);
}

TEST_F(Protocol, HttpLevelFailures) {
    auto health = client->Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(json::parse(health->body)["status"], "ok");
    EXPECT_EQ(postRaw("other=1")->status, 400);
    EXPECT_EQ(client->Post("/api/Other.php", "content=x", "application/x-www-form-urlencoded")->status, 404);
    auto huge = postRaw("content=" + std::string(config.bodyLimit + 1, 'A'));
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // A '+' the client forgot to escape arrives as a space and still decodes.
    std::string c;
    json req = {{"type", 5}, {"username", "x@kv.test"}, {"passworld", "pass1234"}};
    for (int i = 0; c.find('+') == std::string::npos; ++i) {
        req["requestTime"] = i;
        c = encrypt(req);
    }
    auto res = postRaw("content=" + c);
    ASSERT_TRUE(res);
    EXPECT_EQ(decodeAnswer(res->body)["error"], 12001);
}

TEST_F(Protocol, ConcurrentUploadsAllCommitWithDistinctRanks) {
    constexpr int kPlayers = 24;
    std::vector<std::string> keys;
    for (int i = 0; i < kPlayers; ++i) keys.push_back(registerPlayer("C" + std::to_string(i)));
    std::vector<int> committed(kPlayers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            httplib::Client c("127.0.0.1", server->port());
            json req = {{"type", 3}, {"keyId", keys[i]}, {"score", i}, {"rankType", 1}, {"id", 50001},
                        {"override", false}, {"gameid", 50000}};
            auto res = c.Post(rankd::RankServer::kEndpoint, httplib::Params{{"content", encrypt(req)}});
            committed[i] = res ? decodeAnswer(res->body).value("state", 1) == 0 ? 1 : -1 : -2;
        });
    }
    for (auto& t : threads) t.join();
    for (int c : committed) EXPECT_EQ(c, 1);
    // Player Ci scored i: every player holds a rank of their own, the highest score first.
    std::set<int> ranks;
    for (int i = 0; i < kPlayers; ++i) {
        json mine = call(ranksRequest(4, keys[i], 0, -1));
        ASSERT_EQ(mine["total"], kPlayers) << mine.dump();
        const int rank = mine["myRank"]["rank"];
        EXPECT_EQ(rank, kPlayers - i) << "C" << i;
        ranks.insert(rank);
    }
    EXPECT_EQ(ranks.size(), std::size_t(kPlayers)) << "two players share a rank";
    std::vector<std::string> order, listed;
    for (int i = kPlayers - 1; i >= 0; --i) order.push_back("C" + std::to_string(i));
    for (int from = 0; from < kPlayers; from += 5) {  // the fixture's row limit is 5
        auto page = names(call(ranksRequest(4, keys[0], from, from + 4)));
        listed.insert(listed.end(), page.begin(), page.end());
    }
    EXPECT_EQ(listed, order);
}

TEST_F(Protocol, ScoresAndKeysSurviveARestart) {
    std::string key = registerPlayer("Ava");
    upload(key, 42);
    restart();
    json a = call(ranksRequest(4, key, 0, 0));
    ASSERT_EQ(a["state"], 0) << a.dump();
    EXPECT_EQ(a["myRank"]["topScore"], 42);
    EXPECT_EQ(upload(registerPlayer("Bob"), 42)["rank"], 2);  // tie order survives too
    rankd::SqliteDb plain(config.db);  // a connection that sets nothing itself
    auto mode = plain.query("PRAGMA journal_mode");
    ASSERT_TRUE(mode->step());
    EXPECT_EQ(mode->text(0), "wal");
}

TEST_F(Protocol, RandomlyBrokenRequestsAlwaysGetAnAnswer) {
    std::string key = registerPlayer("Ava");
    upload(key, 10);
    const json base[] = {
        {{"type", 3}, {"keyId", key}, {"score", 5}, {"rankType", 1}, {"id", 50001}, {"override", false}, {"gameid", 50000}},
        {{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 19}, {"id", 50001}, {"gameid", 50000}},
        {{"type", 6}, {"keyId", key}, {"begin", 11}, {"end", 9}, {"id", 50001}, {"gameid", 50000}},
        {{"type", 7}, {"keyId", key}, {"json", "{}"}, {"id", 1}, {"gameid", 50000}},
        {{"type", 9}, {"keyId", key}, {"aid", 50003}, {"point", 1}, {"value", ""}, {"gameid", 50000}},
        {{"type", 2}, {"keyId", key}, {"playername", "Ava"}},
    };
    const json oddValues[] = {nullptr, true, -1, 0, 1e308, -1e308, 2.5, "", "\u5c0f", json::array(), json::object(),
                              std::string(300, 'z'), 9223372036854775807LL, 18446744073709551615ULL};
    std::mt19937 rng(99);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (int i = 0; i < 300; ++i) {
        json req = base[pick(std::size(base))];
        auto it = std::next(req.begin(), static_cast<std::ptrdiff_t>(pick(req.size())));
        std::string member = it.key();
        if (pick(4) == 0) {
            req.erase(member);
        } else {
            req[member] = oddValues[pick(std::size(oddValues))];
        }
        json a = call(req);
        ASSERT_TRUE(a.is_object()) << req.dump();
        ASSERT_TRUE(a["state"] == 0 || (a["state"] == 1 && a["error"].is_number_integer())) << req.dump() << a.dump();
        ASSERT_TRUE(a["type"].is_number_integer()) << a.dump();
    }
    // The player's standing only ever moved through valid uploads of higher scores.
    json top = call({{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 0}, {"id", 50001}, {"gameid", 50000}});
    EXPECT_EQ(top["total"], 1);
    EXPECT_EQ(top["ranks"][0]["playerId"], top["myRank"]["playerId"]);
}

TEST_F(Protocol, TheDatabaseHoldsNeitherPasswordsNorLoginKeys) {
    json reg = call({{"type", 1}, {"username", "zoe@kv.test"}, {"passworld", "Tulip4242"}, {"playername", "Zoe"}});
    ASSERT_EQ(reg["state"], 0);
    std::string key = reg["Kid"];
    json login = call({{"type", 5}, {"username", "zoe@kv.test"}, {"passworld", "Tulip4242"}});
    std::string key2 = login["Kid"];
    std::string bytes;
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream f(config.db + suffix, std::ios::binary);
        bytes += std::string(std::istreambuf_iterator<char>(f), {});
    }
    ASSERT_FALSE(bytes.empty());
    for (const std::string& secret : {std::string("Tulip4242"), key, key2}) {
        EXPECT_EQ(bytes.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(bytes.find("$argon2id$"), std::string::npos);
}

TEST_F(Protocol, ASecondServerOnTheSameDatabaseIsRefused) {
    rankd::RankServer second(config);
    std::string error;
    EXPECT_FALSE(second.start(error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_EQ(registerPlayer("Ava").size(), 64u);  // the first one goes on serving
}
