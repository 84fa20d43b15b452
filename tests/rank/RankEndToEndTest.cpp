// The client against the real kelvanto-rankd: register, log in, upload, read the board back.
#include <filesystem>
#include <fstream>

#include "RankFixture.h"
#include "RankdProcess.h"

using namespace rank;

namespace {

// Gives each test its own server process, database directory and HTTP client. The virtual clock
// and flush() come from RankFixture, and flush() polls whichever client is bound to RankPlatform,
// so it follows the one bound here.
class RankEndToEnd : public ranktest::RankFixture {
protected:
    void SetUp() override {
        RankFixture::SetUp();
        // The process id and test name keep test processes running side by side out of each
        // other's database; a directory left under the same name is cleared first.
        dir = std::filesystem::temp_directory_path() /
              ("kv_rank_e2e_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        {
            // Cheap password hashing keeps the test quick (under sanitizers too); quiet logs.
            std::ofstream conf(dir / "rankd.conf");
            // The achievement line is what NicknameCloudSaveAndAchievements reads back: aid 50001,
            // maxPoint 10 and the name before the bar, "Ten Moles".
            conf << "argon2_ops = 1\nargon2_mem = 1048576\nlog = none\n"
                 << "achievement = 50001 50000 10 5 1 Ten Moles | mole\n";
        }
        server = std::make_unique<ranktest::RankdProcess>(KV_RANKD_PATH, dir / "rank.db",
                                                          std::vector<std::string>{"--config", (dir / "rankd.conf").string()});
        // A fatal failure here skips the test body, but TearDown still runs; its resets accept a
        // client that was not yet created.
        ASSERT_GT(server->port(), 0) << "kelvanto-rankd did not report its port";
        // An HTTP client of our own, closed before the server stops, so that no kept-alive
        // connection makes the server wait out its idle time.
        client = std::make_unique<rt::HttpClient>();
        RankPlatform::I().bind(clock, *client);
        // Has to follow the server's start, because the URL depends on the port it reported.
        RankLib::instance().init("", 50000, server->url());
    }
    // The order matters. Client state goes first, then the platform is bound back to the fixture's
    // own HTTP client before the one it was using is destroyed. The server stops before its
    // directory is deleted.
    void TearDown() override {
        dropClient();
        RankPlatform::I().bind(clock, http);
        client.reset();
        server.reset();
        std::filesystem::remove_all(dir);
        RankFixture::TearDown();
    }

    // Runs one request to its end; fails the test on an error or time-out.
    template <class R, class Call>
    R run(Call call) {
        // The callbacks write to these locals by reference, so the request must end before run()
        // returns; flush() sees to that. After an error or time-out the caller gets a
        // default-constructed R and the test goes on, already marked as failed.
        R got;
        bool done = false;
        call([&](const R& r) { got = r, done = true; },
             [&](const SError& e) { ADD_FAILURE() << "error state " << e.state << " code " << e.error.dump(); done = true; },
             [&](const std::any&) { ADD_FAILURE() << "time-out"; done = true; });
        flush();
        EXPECT_TRUE(done);
        return got;
    }
    // Uses the same password as loginPlayer, so a player made here can log in there.
    SRegister registerPlayer(const std::string& user, const std::string& nick) {
        return run<SRegister>([&](auto cb, auto err, auto to) {
            RankLib::instance().register_(user, "secret1", nick, {}, cb, err, to);
        });
    }
    SRegister loginPlayer(const std::string& user) {
        return run<SRegister>([&](auto cb, auto err, auto to) {
            RankLib::instance().login(user, "secret1", {}, cb, err, to);
        });
    }
    SRank upload(int board, double score) {
        return run<SRank>([&](auto cb, auto err, auto to) {
            RankLib::instance().uploadScore(board, score, 1, false, {}, cb, err, to);
        });
    }

    // Members are destroyed in reverse order, so here too the client would go before the server.
    std::filesystem::path dir;
    std::unique_ptr<ranktest::RankdProcess> server;
    std::unique_ptr<rt::HttpClient> client;
};

}  // namespace

TEST_F(RankEndToEnd, TwoPlayersUploadAndReadTheBoardBack) {
    const auto mia = registerPlayer("mia@example.com", "Mia");
    ASSERT_FALSE(mia.Kid.empty());
    EXPECT_EQ(RankLib::instance().kid, mia.Kid);
    const auto tom = registerPlayer("tom@example.com", "Tom");
    ASSERT_FALSE(tom.Kid.empty());
    EXPECT_NE(tom.Kid, mia.Kid);

    // Registering leaves the client holding the new player's key, and Tom registered last. Mia
    // must log in again for the upload to count as hers.
    const auto miaAgain = loginPlayer("mia@example.com");
    EXPECT_EQ(miaAgain.playerId, mia.playerId);
    EXPECT_EQ(upload(50001, 120).rank, 1);

    loginPlayer("tom@example.com");
    const auto tomUpload = upload(50001, 300);
    // Tom's 300 beats Mia's 120, so he takes rank 1 and she drops to 2, as the board read below
    // confirms.
    EXPECT_EQ(tomUpload.rank, 1);
    EXPECT_EQ(tomUpload.topScore, 300);

    const auto top = run<SRanks>([&](auto cb, auto err, auto to) {
        RankLib::instance().getRanks(50001, 1, 20, {}, cb, err, to);
    });
    ASSERT_EQ(top.ranks.size(), 2u);
    EXPECT_EQ(top.ranks[0].playerName, "Tom");
    EXPECT_EQ(top.ranks[0].topScore, 300);
    EXPECT_EQ(top.ranks[0].rank, 1);
    EXPECT_EQ(top.ranks[1].playerName, "Mia");
    EXPECT_EQ(top.ranks[1].topScore, 120);
    EXPECT_EQ(top.ranks[1].rank, 2);
    // myRank belongs to whoever is logged in: Tom here, Mia after the next login.
    EXPECT_EQ(top.myRank.rank, 1);
    EXPECT_EQ(top.myRank.playerName, "Tom");

    loginPlayer("mia@example.com");
    const auto around = run<SRanks>([&](auto cb, auto err, auto to) {
        RankLib::instance().getMyRankRange(50001, 10, 9, {}, cb, err, to);
    });
    ASSERT_EQ(around.ranks.size(), 2u);
    EXPECT_EQ(around.myRank.rank, 2);
    EXPECT_EQ(around.myRank.topScore, 120);
}

// Four requests are started before a single flush(), and their errors are expected in the order of
// the calls, so index i pairs a call with its code and type. A taken user name gives 12000, an
// unknown one 12001, a wrong password 12002, and board 50009, which has no uploads, 11000.
TEST_F(RankEndToEnd, ServerErrorsReachTheCallerWithTheirCodes) {
    registerPlayer("mia@example.com", "Mia");
    std::vector<SError> errors;
    auto onError = [&](const SError& e) { errors.push_back(e); };
    RankLib::instance().register_("mia@example.com", "secret1", "Mia2", {}, {}, onError);
    RankLib::instance().login("nobody@example.com", "secret1", {}, {}, onError);
    // wrong99 meets the client's own password rule, so the refusal has to come from the server.
    RankLib::instance().login("mia@example.com", "wrong99", {}, {}, onError);
    RankLib::instance().getRanks(50009, 1, 20, {}, {}, onError);
    flush();
    ASSERT_EQ(errors.size(), 4u);
    const int codes[] = {12000, 12001, 12002, 11000};
    const int types[] = {1, 5, 5, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(errors[i].state, 1) << i;
        EXPECT_EQ(errors[i].error, codes[i]) << i;
        EXPECT_EQ(errors[i].type, types[i]) << i;
    }
}

TEST_F(RankEndToEnd, NicknameCloudSaveAndAchievements) {
    registerPlayer("mia@example.com", "Mia");
    run<SMsg>([&](auto cb, auto err, auto to) { RankLib::instance().changePlayerName("Mimi", {}, cb, err, to); });
    // The upload's answer carries the nickname, which shows that the server stored the change.
    EXPECT_EQ(upload(50002, 5).playerName, "Mimi");

    // The second argument picks the slot: the text comes back in value2 while value1 stays empty.
    run<SMsg>([&](auto cb, auto err, auto to) { RankLib::instance().save("{\"level\":3}", 2, {}, cb, err, to); });
    const auto loaded = run<SLoad>([&](auto cb, auto err, auto to) { RankLib::instance().load({}, cb, err, to); });
    EXPECT_EQ(loaded.value1, "");
    EXPECT_EQ(loaded.value2, "{\"level\":3}");

    const auto a = run<SAchievement>([&](auto cb, auto err, auto to) {
        RankLib::instance().updateAchievement(50001, 4, "note", {}, cb, err, to);
    });
    EXPECT_EQ(a.point, 4);
    EXPECT_EQ(a.maxPoint, 10);
    // 4 of 10 points, so not yet complete.
    EXPECT_EQ(a.complete, 0);
    EXPECT_EQ(a.value, "note");
    const auto all = run<SAchievements>([&](auto cb, auto err, auto to) {
        RankLib::instance().getAchievements({}, cb, err, to);
    });
    ASSERT_EQ(all.achievements.size(), 1u);
    EXPECT_EQ(all.achievements[0].aid, 50001);
    EXPECT_EQ(all.achievements[0].point, 4);
    EXPECT_EQ(all.achievements[0].name, "Ten Moles");
}
