#include "RankdFixture.h"
#include "runtime/Cipher.h"

using nlohmann::json;

namespace {
json login(const std::string& user, const std::string& pass) {
    return {{"type", 5}, {"username", user}, {"passworld", pass}};
}
}  // namespace

class Limits : public RankdFixture {};

TEST_F(Limits, FiveWrongPasswordsLockTheAccountForAMinute) {
    start();
    registerPlayer("Ava");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(call(login("ava@kv.test", "wrong111"))["error"], 12002);
    // The right password is refused too, with the same answer, until the minute is over.
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["error"], 12002);
    nowMs += 59'000;
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["error"], 12002);
    nowMs += 1'000;
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["state"], 0);
}

TEST_F(Limits, SuccessClearsTheCountAndOldFailuresExpire) {
    start();
    registerPlayer("Ava");
    for (int i = 0; i < 4; ++i) call(login("ava@kv.test", "wrong111"));
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["state"], 0);
    for (int i = 0; i < 4; ++i) call(login("ava@kv.test", "wrong111"));
    nowMs += 60'000;
    call(login("ava@kv.test", "wrong111"));  // the first of a new count, not the fifth
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["state"], 0);
}

TEST_F(Limits, AnAddressWithManyFailedLoginsIsLockedOut) {
    config.lockAddressFailures = 6;
    start();
    registerPlayer("Ava");
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(call(login("nobody" + std::to_string(i) + "@kv.test", "pass1234"))["error"], 12001);
    }
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["error"], 12002);
    EXPECT_EQ(call(login("nobody@kv.test", "pass1234"))["error"], 12002);
    nowMs += 60'000;
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["state"], 0);
}

TEST_F(Limits, TooManyRequestsFromOneAddressGet10001) {
    config.rateAddrPerSec = 2;
    config.rateAddrBurst = 3;
    start();
    json probe = login("nobody@kv.test", "pass1234");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call(probe)["error"], 12001);
    json limited = call(probe);
    EXPECT_EQ(limited["error"], 10001);
    EXPECT_EQ(limited["type"], 5);
    nowMs += 500;  // one token back at 2 per second
    EXPECT_EQ(call(probe)["error"], 12001);
    EXPECT_EQ(call(probe)["error"], 10001);
}

TEST_F(Limits, LoginsAndRegistrationsHaveATighterAddressLimit) {
    config.rateAuthPerSec = 1;
    config.rateAuthBurst = 2;
    start();
    std::string key = registerPlayer("Ava");  // one of the two
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["state"], 0);
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["error"], 10001);
    EXPECT_EQ(upload(key, 5)["state"], 0);  // other requests are not held back
    EXPECT_EQ(callRaw("garbage")["error"], 1003);
    nowMs += 1'000;
    EXPECT_EQ(call(login("ava@kv.test", "pass1234"))["state"], 0);
}

TEST_F(Limits, UndecodablePostsCountAgainstTheAddress) {
    config.rateAddrPerSec = 1;
    config.rateAddrBurst = 2;
    start();
    EXPECT_EQ(callRaw("garbage")["error"], 1003);
    EXPECT_EQ(callRaw("garbage")["error"], 1003);
    json limited = callRaw("garbage");
    EXPECT_EQ(limited["error"], 10001);
    EXPECT_EQ(limited["type"], 0);
}

TEST_F(Limits, TooManyRequestsWithOneKeyGet10001) {
    config.rateKeyPerSec = 1;
    config.rateKeyBurst = 2;
    start();
    std::string a = registerPlayer("Ann");
    std::string b = registerPlayer("Bob");
    EXPECT_EQ(upload(a, 1)["state"], 0);
    EXPECT_EQ(upload(a, 2)["state"], 0);
    EXPECT_EQ(upload(a, 3)["error"], 10001);
    EXPECT_EQ(upload(b, 3)["state"], 0);  // another key has its own bucket
    nowMs += 1'000;
    EXPECT_EQ(upload(a, 3)["rank"], 2);  // behind Bob, who reached 3 first
    // A key the server does not know has a bucket too; guessing many keys is held back by the
    // address limit instead (and by the keys' 256 random bits).
    EXPECT_EQ(upload(std::string(64, 'f'), 1)["error"], 12001);
    EXPECT_EQ(upload(std::string(64, 'f'), 1)["error"], 12001);
    EXPECT_EQ(upload(std::string(64, 'f'), 1)["error"], 10001);
}

TEST(RankConfigBoards, ListsAreCappedPerLineAndInAll) {
    rankd::RankConfig c;
    std::string error;
    EXPECT_FALSE(c.set("board", "1 0-100000", error)) << "one line of more than 100,000 boards";
    EXPECT_TRUE(c.set("board", "1 0-59999", error)) << error;
    EXPECT_FALSE(c.set("board", "2 0-59999", error)) << "two lines adding up to more than the cap";
    EXPECT_EQ(c.boards.size(), 60000u);
    EXPECT_TRUE(c.set("board", "2 0-39999", error)) << error;
}

TEST_F(Limits, OnlyListedBoardsTakeUploads) {
    std::string error;
    ASSERT_TRUE(config.set("board", "50000 50001-50002", error)) << error;
    ASSERT_TRUE(config.set("board", "7 -3", error)) << error;
    start();
    std::string key = registerPlayer("Ava");
    auto ranks = [&](int gameid, int board) {
        return call({{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 9}, {"id", board}, {"gameid", gameid}});
    };
    // A listed board without uploads is an empty list, not a missing board.
    json empty = ranks(50000, 50002);
    ASSERT_EQ(empty["state"], 0) << empty.dump();
    EXPECT_EQ(empty["total"], 0);
    EXPECT_EQ(empty["len"], 0);
    EXPECT_EQ(empty["myRank"]["rank"], 0);
    json near = call({{"type", 6}, {"keyId", key}, {"begin", 11}, {"end", 9}, {"id", 50002}, {"gameid", 50000}});
    EXPECT_EQ(near["state"], 0) << near.dump();
    EXPECT_EQ(near["len"], 0);

    EXPECT_EQ(upload(key, 1, 50001)["state"], 0);
    EXPECT_EQ(call({{"type", 3}, {"keyId", key}, {"score", 4}, {"rankType", 1}, {"id", -3}, {"override", false},
                    {"gameid", 7}})["rank"], 1);
    // The default list was replaced, and nothing else can be created, however many ids are tried.
    for (int board : {50003, 50007, 1, 0}) {
        EXPECT_EQ(upload(key, 1, board)["error"], 11000) << board;
        EXPECT_EQ(ranks(50000, board)["error"], 11000) << board;
    }
    EXPECT_EQ(ranks(50001, 50001)["error"], 11000);
    EXPECT_EQ(upload(key, 2, 50001)["rank"], 1);
}

TEST_F(Limits, TheDefaultBoardsAreTheAppsOwn) {
    start();
    std::string key = registerPlayer("Ava");
    for (int board = 50001; board <= 50007; ++board) EXPECT_EQ(upload(key, board, board)["state"], 0) << board;
    EXPECT_EQ(upload(key, 1, 50008)["error"], 11000);
    EXPECT_EQ(upload(key, 1, 50000)["error"], 11000);
}

TEST_F(Limits, CloudSavesHaveAQuotaPerPlayer) {
    config.saveGamesPerPlayer = 2;
    config.saveBytesPerPlayer = 100;
    start();
    std::string key = registerPlayer("Ava");
    std::string other = registerPlayer("Bob");
    auto save = [&](const std::string& k, int gameid, int slot, std::size_t bytes) {
        return call({{"type", 7}, {"keyId", k}, {"json", std::string(bytes, 'x')}, {"id", slot}, {"gameid", gameid}})
            .value("error", 0);
    };
    struct Step {
        const char* what;
        int gameid, slot;
        std::size_t bytes;
        int error;
    } steps[] = {
        {"first game", 1, 1, 40, 0},
        {"second game", 2, 1, 40, 0},
        {"a third game id", 3, 1, 1, 10003},
        {"over the byte quota", 1, 2, 21, 10003},
        {"up to the byte quota", 1, 2, 20, 0},
        {"replacing a slot counts its new size only", 1, 1, 40, 0},
        {"growing a slot past the quota", 2, 1, 41, 10003},
        {"shrinking makes room", 2, 1, 10, 0},
        {"then another slot fits", 1, 3, 30, 0},
    };
    for (const auto& s : steps) EXPECT_EQ(save(key, s.gameid, s.slot, s.bytes), s.error) << s.what;
    json load = call({{"type", 8}, {"keyId", key}, {"gameid", 2}});
    EXPECT_EQ(load["value1"], std::string(10, 'x'));  // refused saves changed nothing
    EXPECT_EQ(save(other, 3, 1, 100), 0);  // the quota is per player
}

TEST_F(Limits, SavesStopAboveAFreeSpaceFloorWhileUploadsGoOn) {
    config.saveMinFreeBytes = std::uint64_t(1) << 60;  // more than any disk has free
    start();
    std::string key = registerPlayer("Ava");
    json save = call({{"type", 7}, {"keyId", key}, {"json", "{}"}, {"id", 1}, {"gameid", 50000}});
    EXPECT_EQ(save["error"], 10000);
    EXPECT_EQ(upload(key, 5)["state"], 0);
    EXPECT_EQ(call({{"type", 8}, {"keyId", key}, {"gameid", 50000}})["error"], 10004);
}

// Not a limit, but a setting of the wrapping: the other block mode and another key.
TEST_F(Limits, ProtocolKeyAndModeAreSettings) {
    config.protocolKey = "86420135";
    config.protocolMode = "ecb";
    start();
    EXPECT_EQ(call(login("nobody@kv.test", "pass1234"))["error"], 12001);
    auto cbc = rt::Cipher::encrypt(rt::Cipher::Algo::DES, login("nobody@kv.test", "pass1234").dump(), "86420135");
    EXPECT_EQ(callRaw(cbc.value())["error"], 1003);
}
