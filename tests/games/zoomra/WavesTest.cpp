// The wave generator over its first 45 waves on a few seeds: sizes, lanes, worth and gaps.
#include <set>

#include "ZoomraFixture.h"
#include "gamebase/utils/MyMaths.h"

using zoomra::CarCreator;
using zoomra::Car;
using zoomra::GameSingleton;
using zoomra::ShowCarVO;

namespace {

class Waves : public zmtest::ZoomraFixture {
protected:
    struct Wave {
        int frame;
        std::vector<ShowCarVO> cars;
    };
    // The waves of a generator of our own, from the end of the countdown on a quiet road.
    std::vector<Wave> record(std::uint32_t s, int count) {
        launch();
        frames(1);
        startQuiet();
        gamebase::MyMaths::seed(s);
        std::vector<Wave> out;
        int frame = 0;
        auto id = gamebase::GameEventDispatcher::I()->addListener(GameSingleton::SHOW_CAR, [&](gamebase::GameEvent& e) {
            if (auto* w = std::any_cast<std::vector<ShowCarVO>>(&e.data)) out.push_back({frame, *w});
        });
        // The scene's own cars would only crash into each other: they are taken off as they come.
        CarCreator cc;
        while (static_cast<int>(out.size()) < count && frame < 24 * 400) {
            for (auto& c : cars()) c->dispose();
            ++frame;  // the tick about to run
            frames(1);
        }
        gamebase::GameEventDispatcher::I()->removeListener(id);
        EXPECT_EQ(cc.count, count + 1);
        return out;
    }
};

TEST_F(Waves, SizesLanesWorthAndGapsFollowTheWaveNumber) {
    struct Range {
        int first, last, most, gapLow;  // waves first..last: 1..most cars, gap after: gapLow or gapLow+1 s
    };
    const Range ranges[] = {{1, 8, 1, 5}, {9, 9, 1, 4}, {10, 18, 2, 4}, {19, 19, 2, 3}, {20, 28, 3, 3}, {29, 45, 3, 2}};
    std::set<int> sizesLate, sizesMid;
    for (std::uint32_t s : {3u, 17u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(s));
        if (s != 3u) {
            TearDown();
            SetUp();
        }
        auto waves = record(s, 46);
        ASSERT_EQ(waves.size(), 46u);
        EXPECT_EQ(waves[0].frame, 0);  // the first wave sets out at once
        for (const auto& r : ranges) {
            for (int k = r.first; k <= r.last; ++k) {
                SCOPED_TRACE("wave " + std::to_string(k));
                const auto& w = waves[static_cast<size_t>(k - 1)];
                const int n = static_cast<int>(w.cars.size());
                EXPECT_GE(n, 1);
                EXPECT_LE(n, r.most);
                std::set<int> lanes;
                for (auto& c : w.cars) {
                    lanes.insert(c.lineID);
                    EXPECT_GE(c.carID, 1);
                    EXPECT_LE(c.carID, 4);
                    EXPECT_EQ(c.score, 100 * n);
                }
                EXPECT_EQ(static_cast<int>(lanes.size()), n);  // one car per lane
                EXPECT_GE(*lanes.begin(), 1);
                EXPECT_LE(*lanes.rbegin(), 4);
                const int gap = waves[static_cast<size_t>(k)].frame - w.frame;
                EXPECT_TRUE(gap == 24 * r.gapLow || gap == 24 * (r.gapLow + 1)) << gap;
                if (k >= 10 && k < 20) sizesMid.insert(n);
                if (k >= 20) sizesLate.insert(n);
            }
        }
    }
    EXPECT_EQ(sizesMid, (std::set<int>{1, 2}));
    EXPECT_EQ(sizesLate, (std::set<int>{1, 2, 3}));
}

// Wave 10 is the first that may bring two cars, each worth 200 on its own lane; both arriving
// raise the score by 400.
TEST_F(Waves, WaveTensPairIsWorthFourHundredWhenBothArrive) {
    bool found = false;
    for (std::uint32_t s = 1; s <= 12 && !found; ++s) {
        if (s > 1) {
            TearDown();
            SetUp();
        }
        auto waves = record(s, 10);
        ASSERT_EQ(waves.size(), 10u);
        for (int k = 0; k < 9; ++k) EXPECT_EQ(waves[static_cast<size_t>(k)].cars.size(), 1u);
        const auto& ten = waves[9].cars;
        if (ten.size() != 2) continue;
        found = true;
        EXPECT_NE(ten[0].lineID, ten[1].lineID);
        EXPECT_EQ(ten[0].score, 200);
        EXPECT_EQ(ten[1].score, 200);
    }
    ASSERT_TRUE(found) << "no seed of twelve brought two cars in wave 10";
    // The scene scores such a pair: two lanes of one road, so they cannot meet.
    for (auto& c : cars()) c->dispose();
    const int before = gs()->gameScore;
    auto pair = setOut({{1, 1, 200}, {2, 2, 200}});
    ASSERT_EQ(pair.size(), 2u);
    ASSERT_TRUE(framesUntil([&] { return Car::list().empty(); }, 24 * 10));
    EXPECT_EQ(gs()->gameScore, before + 400);
}

}  // namespace
