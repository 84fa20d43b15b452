// The grown-up check on screen, and what stands behind it: links out of the app, a new leaderboard
// account, the parents' switches that keep the leaderboard, ads and promotion quiet.
#include <gtest/gtest.h>

#include <fstream>

#include "ParentsFixture.h"
#include "RankTestServer.h"
#include "rank/manager/RankManager.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/protocol/RankLib.h"
#include "rank/ui/BoxRegister.h"
#include "rank/ui/UIManager.h"
#include "remote/ads/BannerView.h"
#include "remote/manager/AdvertisementManager.h"
#include "runtime/BitmapData.h"
#include "runtime/Device.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"

using namespace shell;

namespace {

class ParentsGate : public parentstest::ParentsFixture {
protected:
    int passed = 0;
    void ask() {
        core::GrownUpCheck::I().request([this] { ++passed; });
        runtime->step();
        ASSERT_TRUE(gate());
        ASSERT_TRUE(gate()->parent());
    }
    std::vector<std::pair<float, float>> keyPlaces() {
        std::vector<std::pair<float, float>> out;
        for (int d = 0; d < 10; ++d) {
            auto k = gate()->findByName("key_" + std::to_string(d));
            out.emplace_back(k->x, k->y);
        }
        return out;
    }
};

TEST_F(ParentsGate, ARightAnswerLetsThroughOnceAndAWrongOneAsksAgain) {
    startParents();
    ASSERT_NO_FATAL_FAILURE(ask());
    const auto firstKeys = keyPlaces();
    const std::string firstQuestion = gate()->question();
    ASSERT_NO_FATAL_FAILURE(answerWrong());
    EXPECT_EQ(passed, 0);
    ASSERT_TRUE(gate());
    EXPECT_NE(gate()->question(), firstQuestion);  // a new question after a wrong answer
    EXPECT_NE(keyPlaces(), firstKeys);              // and the keys in a new order
    // The delete key takes back a digit: 9 then delete then the answer is the answer.
    const int answer = readAnswer();
    ASSERT_NO_FATAL_FAILURE(tapNamed(*gate(), "key_9"));
    ASSERT_NO_FATAL_FAILURE(tapNamed(*gate(), "del_btn"));
    ASSERT_NO_FATAL_FAILURE(enter(answer));
    EXPECT_EQ(passed, 1);
    EXPECT_FALSE(gate());
    runtime->runFrames(3);
    EXPECT_EQ(passed, 1);

    // Closed without an answer, by its button or the back key: nothing is let through, and the
    // back key reaches nothing else.
    ASSERT_NO_FATAL_FAILURE(ask());
    ASSERT_NO_FATAL_FAILURE(tapNamed(*gate(), "close_btn"));
    EXPECT_FALSE(gate());
    ASSERT_NO_FATAL_FAILURE(ask());
    int backsBelow = 0;
    runtime->stage().addEventListener(rt::KeyboardEvent::KEY_UP, [&](rt::Event&) { ++backsBelow; });
    runtime->stage().keyDown(rt::KeyboardEvent::BACK, "", 0);
    runtime->stage().keyUp(rt::KeyboardEvent::BACK, "", 0);
    EXPECT_FALSE(gate());
    EXPECT_EQ(backsBelow, 0);
    EXPECT_EQ(passed, 1);
    runtime->stage().keyUp(rt::KeyboardEvent::BACK, "", 0);  // with the check gone, the key goes on
    EXPECT_EQ(backsBelow, 1);
}

TEST_F(ParentsGate, ThreeWrongAnswersLockItForAMinuteOfTheAppClock) {
    startParents();
    ASSERT_NO_FATAL_FAILURE(ask());
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(answerWrong());
    ASSERT_TRUE(GateKeeper::I().locked());
    auto msg = std::dynamic_pointer_cast<rt::TextField>(gate()->findByName("msg_txt"));
    EXPECT_EQ(msg->text(), "答错三次了，请 60 秒后再试");
    // Locked, the keys take no taps, and closing and opening again does not end the lock.
    auto key = gate()->findByName("key_1");
    int hits = 0;
    key->addEventListener("click", [&](rt::Event&) { ++hits; });
    const rt::Rect kr = key->getBounds(nullptr);
    EXPECT_FALSE(kvsupport::reaches(runtime->stage().hitTarget(kr.x + kr.width / 2, kr.y + kr.height / 2).get(), *key));
    tapAt(kr.x + kr.width / 2, kr.y + kr.height / 2);
    EXPECT_EQ(hits, 0);
    ASSERT_NO_FATAL_FAILURE(tapNamed(*gate(), "close_btn"));
    runtime->runFrames(24 * 30);
    ASSERT_NO_FATAL_FAILURE(ask());
    EXPECT_TRUE(GateKeeper::I().locked());
    runtime->runFrames(24 * 10);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(gate()->findByName("msg_txt"))->text(), "答错三次了，请 20 秒后再试");
    runtime->runFrames(24 * 21);
    EXPECT_FALSE(GateKeeper::I().locked());
    ASSERT_NO_FATAL_FAILURE(answerRight());
    EXPECT_EQ(passed, 1);
}

TEST_F(ParentsGate, AnAdLinkOpensOnlyThroughTheCheck) {
    startParents();
    auto banner = std::make_shared<remote::BannerView>(std::make_shared<rt::BitmapData>(468, 60, 0xff2a9df4),
                                                       "https://example.org/house", 468, 60, 1);
    runtime->stage().addChild(banner);
    tap(*banner);
    runtime->step();
    // The tap only asked: the check is up and nothing was opened.
    EXPECT_EQ(runtime->device().lastOpenedURL(), "");
    ASSERT_TRUE(gate());
    ASSERT_NO_FATAL_FAILURE(tapNamed(*gate(), "close_btn"));
    EXPECT_EQ(runtime->device().lastOpenedURL(), "");
    tap(*banner);
    runtime->step();
    ASSERT_NO_FATAL_FAILURE(answerRight());
    EXPECT_EQ(runtime->device().lastOpenedURL(), "https://example.org/house");
}

TEST_F(ParentsGate, HouseAdsSwitchedOffAskForNothingWhateverTheOperatorSays) {
    startParents();
    core::UserSettings::I().set(core::UserSettings::Kind::HouseAds, false);
    auto& ads = remote::AdvertisementManager::I();
    ads.init();
    EXPECT_FALSE(ads.hasInit());
    EXPECT_EQ(ads.client("gdt"), nullptr);
    EXPECT_EQ(ads.client("baidu"), nullptr);
    ads.showInterstitial(100);
    ads.showBanner(100);
    EXPECT_FALSE(ads.isShowBanner);
}

class ParentsLeaderboard : public parentstest::ParentsFixture {
protected:
    std::unique_ptr<ranktest::RankTestServer> server;
    void SetUp() override {
        ParentsFixture::SetUp();
        server = std::make_unique<ranktest::RankTestServer>();
        ::setenv("KV_RANK_URL", server->url().c_str(), 1);
    }
    void TearDown() override {
        ParentsFixture::TearDown();
        server.reset();
    }
    void startRank(const char* save) {
        shelltest::spit(root / "storage" / rank::RankManager::SAVE_FILE, save);
        startParents();
        auto& m = rank::RankManager::I();
        m.init(runtime->stagePtr(), nullptr, 50000);
        m.registerRank(3, "成语");
        for (int i = 0; i < 24 && !m.ok(); ++i) runtime->step();
        ASSERT_TRUE(m.ok());
    }
    // Frames with the transfers delivered; the stand-in answers at once.
    void settle(int frames = 48) {
        for (int i = 0; i < frames; ++i) {
            runtime->step();
            if (rank::PostLoaderEx::instance().isLoading()) std::this_thread::yield();
        }
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // hang guard only
        while (rank::PostLoaderEx::instance().isLoading() && std::chrono::steady_clock::now() < guard) runtime->step();
    }
};

TEST_F(ParentsLeaderboard, SwitchedOffNothingReachesTheServer) {
    ASSERT_NO_FATAL_FAILURE(startRank(R"({"kid":"k-parent"})"));
    auto& m = rank::RankManager::I();
    m.uploadScore(3, 120);
    settle();
    ASSERT_EQ(server->count(), 1u);  // on: the upload went out

    core::UserSettings::I().set(core::UserSettings::Kind::Leaderboard, false);
    EXPECT_TRUE(m.pending().held());  // scores kept for later wait too
    m.uploadScore(3, 150);
    m.getRanks(3);
    // As a score kept for later would be sent: straight through the protocol.
    rank::RankLib::instance().uploadScore(3, 150, 0);
    settle();
    EXPECT_EQ(server->count(), 1u);
    EXPECT_FALSE(rank::UIManager::I().box());
    EXPECT_TRUE(m.queueList().empty());
    core::UserSettings::I().set(core::UserSettings::Kind::Leaderboard, true);
    EXPECT_FALSE(m.pending().held());
}

TEST_F(ParentsLeaderboard, TheRegisterBoxOpensOnlyAfterTheCheck) {
    ASSERT_NO_FATAL_FAILURE(startRank("{}"));
    auto& m = rank::RankManager::I();
    m.showRegister();
    runtime->step();
    EXPECT_FALSE(std::dynamic_pointer_cast<rank::BoxRegister>(rank::UIManager::I().box()));
    ASSERT_TRUE(gate());
    ASSERT_NO_FATAL_FAILURE(answerRight());
    runtime->step();
    EXPECT_TRUE(std::dynamic_pointer_cast<rank::BoxRegister>(rank::UIManager::I().box()));
    // Switched off, there is no account to make at all.
    m.hideBox();
    core::UserSettings::I().set(core::UserSettings::Kind::Leaderboard, false);
    m.showRegister();
    runtime->step();
    EXPECT_FALSE(gate());
    EXPECT_FALSE(rank::UIManager::I().box());
    EXPECT_EQ(server->count(), 0u);
}

}  // namespace
