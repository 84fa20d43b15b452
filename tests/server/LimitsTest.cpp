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
    // Unknown keys are limited as well, so guessing keys costs the same.
    EXPECT_EQ(upload(std::string(64, 'f'), 1)["error"], 12001);
    EXPECT_EQ(upload(std::string(64, 'f'), 1)["error"], 12001);
    EXPECT_EQ(upload(std::string(64, 'f'), 1)["error"], 10001);
}

TEST_F(Limits, UploadsCreateBoardsOnlyUpToTheBoardLimit) {
    config.maxBoards = 2;
    start();
    std::string key = registerPlayer("Ava");
    EXPECT_EQ(upload(key, 1, 50001)["state"], 0);
    EXPECT_EQ(upload(key, 1, 50002)["state"], 0);
    EXPECT_EQ(upload(key, 1, 50003)["error"], 11000);
    EXPECT_EQ(upload(key, 2, 50002)["rank"], 1);  // existing boards go on working
    json ranks = call({{"type", 4}, {"keyId", key}, {"begin", 0}, {"end", 9}, {"id", 50003}, {"gameid", 50000}});
    EXPECT_EQ(ranks["error"], 11000);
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
