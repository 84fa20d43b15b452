// The wave generator: the contents of the first waves, the boss rule, the five-craft cap, and the
// timer that stands still while paused.
#include "SkyvekFixture.h"
#include "games/skyvek/parts/EnermyCreator.h"
#include "games/skyvek/vo/EnermyShowVO.h"
#include "gamebase/utils/MyMaths.h"

using namespace skyvek;

namespace {

// Checks wave building at two levels. The plain tests hand chosen inputs to the static functions
// waveOf and getEnermyShowList, with no game launched; the fixture tests start the game and either
// set count and call createEnermy themselves or let its timer run. Those read the result from
// recorded CREATE_ENERMY events, from the creator's list and from Plane::list. That last list is
// shared by all craft, so a test that needs an exact number on screen disposes of the planes
// first.
class Waves : public svtest::SkyvekFixture {};

TEST(WaveOf, TheFirstSixWavesAndEveryBossWave) {
    struct Case {
        int n;
        bool boss;
        int type;
        std::vector<int> ids;
    };
    // The flag says whether a boss is already out. On waves 7 and 14 it turns type 0, the boss
    // wave, into -1, and both come with no ids.
    const std::vector<Case> cases{
        {1, false, 1, {1}},       {2, false, 1, {1}},    {3, false, 2, {1, 2}}, {4, false, 2, {1, 2}},
        {5, false, 3, {1, 2, 3}}, {6, false, 3, {1, 2, 3}}, {7, false, 0, {}},  {7, true, -1, {}},
        {14, false, 0, {}},       {14, true, -1, {}},    {21, true, -1, {}},
    };
    for (auto& c : cases) {
        // Both outputs start with values no case expects, so waveOf has to overwrite the type and
        // also empty the id list.
        int type = 99;
        std::vector<int> ids{42};
        EnermyCreator::waveOf(c.n, c.boss, type, ids);
        EXPECT_EQ(type, c.type) << "wave " << c.n;
        EXPECT_EQ(ids, c.ids) << "wave " << c.n;
    }
}

TEST(WaveOf, LaterWavesDrawTheirTypeFiftyThirtyTwenty) {
    gamebase::MyMaths::seed(5);
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4000; ++i) {
        int type = 0;
        std::vector<int> ids;
        // 8 + i % 6 runs from 8 to 13, which stays between the boss waves 7 and 14.
        EnermyCreator::waveOf(8 + i % 6, false, type, ids);
        ASSERT_GE(type, 1);
        ASSERT_LE(type, 3);
        EXPECT_TRUE(ids.empty());
        ++counts[type];
    }
    // The margin of 0.04 allows 1840 to 2160 draws of type 1 in 4000, about five standard
    // deviations either way.
    EXPECT_NEAR(counts[1] / 4000.0, 0.5, 0.04);
    EXPECT_NEAR(counts[2] / 4000.0, 0.3, 0.04);
    EXPECT_NEAR(counts[3] / 4000.0, 0.2, 0.04);
}

TEST(Formation, HeightsAndStartsOfEachType) {
    gamebase::MyMaths::seed(3);
    const gamebase::Bounds b(40, 560, 130, 700);  // top 130, height 570
    struct Case {
        int type;
        std::vector<float> ys;  // empty: one random height in the area
    };
    // The craft split the height evenly: type 2 gives 130 + 570 / 3 = 320 and 510; type 3 gives
    // 130 + 570 / 4 = 272.5, expected as 272, then 415 and 557.
    for (auto& c : std::vector<Case>{{0, {}}, {1, {}}, {2, {320, 510}}, {3, {272, 415, 557}}}) {
        for (int round = 0; round < 50; ++round) {
            auto list = EnermyShowVO::getEnermyShowList(b, c.type, c.type == 3 ? std::vector<int>{1, 2, 3} : std::vector<int>{});
            ASSERT_EQ(list.size(), c.ys.empty() ? 1u : c.ys.size()) << "type " << c.type;
            for (size_t i = 0; i < list.size(); ++i) {
                auto& vo = list[i];
                EXPECT_GE(vo.position.x, 1144);
                EXPECT_LE(vo.position.x, 1204);
                EXPECT_EQ(vo.position.x, std::floor(vo.position.x));
                if (c.ys.empty()) {
                    EXPECT_GE(vo.position.y, 130);
                    EXPECT_LE(vo.position.y, 700);
                    EXPECT_EQ(vo.position.y, std::floor(vo.position.y));
                } else {
                    EXPECT_EQ(vo.position.y, c.ys[i]);
                }
                if (c.type == 0) EXPECT_EQ(vo.id, EnermyShowVO::BOSS);
                else if (c.type == 3) EXPECT_TRUE(vo.id >= 1 && vo.id <= 3);
                else EXPECT_TRUE(vo.id >= 1 && vo.id <= 4);
            }
        }
    }
}

// The waves the running game sends, wave by wave, with the board cleared before each.
TEST_F(Waves, TheFirstSevenWavesOfAGame) {
    // Recording must begin before play does, because wave 1 goes out as play starts.
    auto sent = record(GameSingleton::CREATE_ENERMY);
    startPlaying();
    ASSERT_EQ(sent->size(), 1u);  // wave 1 at the start
    auto* creator = game()->enermyCreator();
    std::vector<std::vector<int>> ids;
    auto idsOf = [](const std::any& a) {
        std::vector<int> out;
        for (auto& vo : std::any_cast<const std::vector<EnermyShowVO>&>(a)) out.push_back(vo.id);
        return out;
    };
    ids.push_back(idsOf(sent->back()));
    for (int n = 2; n <= 7; ++n) {
        // The loop walks a copy because dispose takes the plane out of the list. Without the
        // clearing, the five-craft cap would cut the later waves short.
        for (auto p : std::vector<std::shared_ptr<Plane>>(Plane::list())) p->dispose();
        creator->createEnermy();
        ids.push_back(idsOf(sent->back()));
    }
    std::vector<size_t> sizes;
    for (auto& w : ids) sizes.push_back(w.size());
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 2, 2, 3, 3, 1}));
    for (int w = 0; w < 2; ++w) EXPECT_EQ(ids[w], (std::vector<int>{1}));
    for (int w = 2; w < 4; ++w)
        for (int id : ids[w]) EXPECT_TRUE(id == 1 || id == 2);
    for (int w = 4; w < 6; ++w)
        for (int id : ids[w]) EXPECT_TRUE(id >= 1 && id <= 3);
    EXPECT_EQ(ids[6], (std::vector<int>{0}));
    EXPECT_TRUE(Plane::hasBoss());
    // count holds the number of the next wave, so it stands at 8 after seven waves.
    EXPECT_EQ(creator->count, 8);
}

TEST_F(Waves, ABossWaveWithTheBossStillThereIsEmptyAndStillCounts) {
    startQuiet();
    auto sent = record(GameSingleton::CREATE_ENERMY);
    spawn(0, 1150, 400);
    auto* creator = game()->enermyCreator();
    creator->count = 14;
    creator->createEnermy();
    ASSERT_EQ(sent->size(), 1u);
    EXPECT_TRUE(std::any_cast<const std::vector<EnermyShowVO>&>(sent->back()).empty());
    EXPECT_EQ(creator->count, 15);
    EXPECT_EQ(Plane::list().size(), 1u);
}

TEST_F(Waves, NeverMoreThanFiveCraftOnScreen) {
    startQuiet();
    auto* creator = game()->enermyCreator();
    struct Case {
        int onScreen;
        size_t added;
    };
    for (auto c : std::vector<Case>{{0, 3}, {2, 3}, {3, 2}, {4, 1}, {5, 0}}) {
        for (auto p : std::vector<std::shared_ptr<Plane>>(Plane::list())) p->dispose();
        for (int i = 0; i < c.onScreen; ++i) spawn(1, 1150, 200 + 60 * i);
        // Set again in each case, since createEnermy moves count on. With 3 craft out, only 5 - 3
        // = 2 of the formation's three fit.
        creator->count = 5;  // a three-craft formation
        creator->createEnermy();
        EXPECT_EQ(creator->list().size(), c.added) << c.onScreen << " on screen";
        EXPECT_EQ(Plane::list().size(), static_cast<size_t>(c.onScreen) + c.added);
    }
}

TEST_F(Waves, TheWaveTimerFiresEveryTwoToFiveSeconds) {
    auto sent = record(GameSingleton::CREATE_ENERMY);
    startPlaying();
    std::vector<int> gaps;
    int last = 0;
    // 960 frames at 24 a second hold at least eight gaps even if each lasts the full 120 frames.
    for (int f = 1; f <= 24 * 40; ++f) {
        size_t before = sent->size();
        frames(1);
        if (sent->size() > before) {
            gaps.push_back(f - last);
            last = f;
        }
        // Winding back the clock and refilling the health keeps the round from ending during the
        // 40 seconds.
        game()->timer()->setCurTime(0);
        if (tibo()) tibo()->setHp(100);
    }
    ASSERT_GT(gaps.size(), 7u);
    for (int g : gaps) EXPECT_TRUE(g == 48 || g == 72 || g == 96 || g == 120) << g;
}

}  // namespace
