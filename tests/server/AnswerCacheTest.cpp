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

// Several windows of one board, each asked twice so its rows are kept, then changes that move,
// rename and add rows: every window, asked by anyone, follows the model at once.
TEST_F(AnswerCache, EveryKeptWindowOfAChangedBoardFollowsTheChange) {
    start();
    struct Player {
        std::string name, key;
        double score;
    };
    std::vector<Player> model;
    for (int i = 0; i < 6; ++i) {
        model.push_back({"P" + std::to_string(i), registerPlayer("P" + std::to_string(i)), 10.0 * i});
        upload(model.back().key, model.back().score);
    }
    auto ordered = [&] {
        auto sorted = model;  // equal scores never occur here, so ties need no order
        std::stable_sort(sorted.begin(), sorted.end(), [](const Player& a, const Player& b) { return a.score > b.score; });
        return sorted;
    };
    const std::pair<int, int> windows[] = {{0, 1}, {1, 2}, {2, 4}, {0, 9}};
    auto check = [&](const char* after) {
        auto sorted = ordered();
        for (auto [begin, end] : windows) {
            std::vector<std::string> want;
            for (int i = begin; i <= end && i < int(sorted.size()); ++i) {
                want.push_back(sorted[i].name + "=" + std::to_string(static_cast<long>(sorted[i].score)));
            }
            for (const auto& asker : {model.front().key, model.back().key}) {
                json ask = top(asker);
                ask["begin"] = begin;
                ask["end"] = end;
                EXPECT_EQ(rows(call(ask)), want) << after << ", rows " << begin << ".." << end;
            }
        }
    };
    check("the first lists");
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"the last rising to the top", [&] { model[0].score = 99; upload(model[0].key, 99); }},
        {"a rename of a row in several windows",
         [&] {
             model[0].name = "Top";
             call({{"type", 2}, {"keyId", model[0].key}, {"playername", "Top"}});
         }},
        {"a new player between two rows",
         [&] {
             model.push_back({"New", registerPlayer("New"), 35});
             upload(model.back().key, 35);
         }},
        {"an overriding lower score", [&] { model[5].score = 1; upload(model[5].key, 1, 50001, true); }},
    };
    for (const auto& c : cases) {
        c.apply();
        check(c.change);
    }
}
