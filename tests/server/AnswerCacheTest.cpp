// What the server keeps in memory for lists (board order, names, login keys) never outlives the
// change that ends it: each change shows in the very next answer.
#include "RankdFixture.h"

using nlohmann::json;

namespace {
json top(const std::string& key) {
    return {{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 9}, {"id", 50001}, {"gameid", 50000}};
}

std::vector<std::string> rows(const json& answer) {
    std::vector<std::string> out;
    for (const auto& r : answer.at("ranks")) out.push_back(r.at("playerName").get<std::string>() + "=" + r.at("topScore").dump());
    return out;
}
}  // namespace

class AnswerCache : public RankdFixture {};

TEST_F(AnswerCache, EachChangeShowsInTheNextList) {
    start();
    std::string ava = registerPlayer("Ava"), bob = registerPlayer("Bob");
    upload(ava, 5);
    upload(bob, 3);
    const struct {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> expected;
    } cases[] = {
        {"a better score", [&] { upload(bob, 9); }, {"Bob=9", "Ava=5"}},
        {"a lower score, kept out", [&] { upload(bob, 1); }, {"Bob=9", "Ava=5"}},
        {"an overriding lower score", [&] { upload(bob, 2, 50001, true); }, {"Ava=5", "Bob=2"}},
        {"a nickname change", [&] { call({{"type", 2}, {"keyId", ava}, {"playername", "\u5c0f\u660e"}}); },
         {"\u5c0f\u660e=5", "Bob=2"}},
        {"a second change back", [&] { call({{"type", 2}, {"keyId", ava}, {"playername", "Ava"}}); }, {"Ava=5", "Bob=2"}},
        {"a new player", [&] { upload(registerPlayer("Cid"), 4); }, {"Ava=5", "Cid=4", "Bob=2"}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(rows(call(top(ava))).empty());  // the list is in memory before the change
        c.apply();
        EXPECT_EQ(rows(call(top(bob))), c.expected) << c.change;
        EXPECT_EQ(rows(call(top(ava))), c.expected) << c.change;
    }
}

TEST_F(AnswerCache, ATrimmedLoginKeyStopsWorkingThoughItWasJustUsed) {
    config.sessionsPerPlayer = 2;
    start();
    std::string first = registerPlayer("Ava");
    upload(first, 5);
    ASSERT_EQ(call(top(first))["state"], 0);
    auto login = [&] {
        nowMs += 1000;  // the oldest key goes first
        json a = call({{"type", 5}, {"username", "Ava@kv.test"}, {"passworld", "pass1234"}});
        return a.value("Kid", std::string());
    };
    std::string second = login();
    ASSERT_EQ(call(top(first))["state"], 0);  // two keys allowed: the first still works
    std::string third = login();
    EXPECT_EQ(call(top(first))["error"], 12001);
    EXPECT_EQ(call(top(second))["state"], 0);
    EXPECT_EQ(call(top(third))["state"], 0);
}
